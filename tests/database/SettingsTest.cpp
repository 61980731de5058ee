#include <gtest/gtest.h>

#include "database/Settings.h"

namespace {

struct SettingCase {
    const char* text;
    const char* key;
    const char* expected;
};

class FindSettingTest : public testing::TestWithParam<SettingCase> {};

TEST_P(FindSettingTest, FindsTheFirstMatchingEntry) {
    const SettingCase& c = GetParam();
    EXPECT_EQ(FindSetting(c.text, c.key), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FindSettingTest,
    testing::Values(
        SettingCase{"ph10=vanq\r\nph1=z8\r\n", "ph1", "z8"},          // the whole key is compared
        SettingCase{"PHCOUNT=3\r\n", "phcount", ""},                    // keys are case-sensitive
        SettingCase{" phcount= 24 \r\n", "phcount", " 24"},             // line ends trimmed, not the value's start
        SettingCase{"phcount = 24\r\n", "phcount", ""},                 // nothing trimmed around "="
        SettingCase{"phcount = 24\r\n", "phcount ", " 24"},
        SettingCase{"a=b=c\r\n", "a", "b=c"},                           // further "=" belong to the value
        SettingCase{"   z8=3\r\n", "z8", "3"},                          // indented with spaces
        SettingCase{"\tz8=3\r\n", "z8", ""},                            // a tab is not trimmed
        SettingCase{"'z8=1\r\n//z8=2\r\nz8=3\r\n", "z8", "3"},          // comments never match
        SettingCase{"  'z8=1\r\n", "'z8", ""},
        SettingCase{"z8=1\r\nz8=2\r\n", "z8", "1"},                     // the first of two entries
        SettingCase{"z8=\r\n", "z8", ""},
        SettingCase{"z8\r\nz8=5\r\n", "z8", ""},                        // a bare key is an empty entry
        SettingCase{"m5=2", "m5", "2"},                                 // no line end after the last line
        SettingCase{"", "m5", ""}));

}  // namespace
