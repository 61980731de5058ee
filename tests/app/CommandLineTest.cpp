/*
 * Checks ArgumentWordsOf against the system's splitting rules: the program's name, quoted or not,
 * yields no word.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

using testing::ElementsAre;

// The system's splitting rules, natively too (the words carry no code page yet).
TEST(ArgumentWordsOf, FollowTheSystemsRules) {
    EXPECT_THAT(ArgumentWordsOf(L"vantrell.exe"), testing::IsEmpty());
    EXPECT_THAT(ArgumentWordsOf(L"\"C:\\a b\\vantrell.exe\""), testing::IsEmpty());
    // The closing quote ends the program's name, so x is a word without a space before it.
    EXPECT_THAT(ArgumentWordsOf(L"\"C:\\a b\\vantrell.exe\"x -config"), ElementsAre(L"x", L"-config"));
    EXPECT_THAT(ArgumentWordsOf(L"v.exe \"Night -config Runner.vtz\""), ElementsAre(L"Night -config Runner.vtz"));
    // Backslashes count only before a quote: each pair gives one backslash, and an odd one makes
    // the quote literal.
    EXPECT_THAT(ArgumentWordsOf(L"v.exe a\\\\\"b c\" d"), ElementsAre(L"a\\b c", L"d"));
    EXPECT_THAT(ArgumentWordsOf(L"v.exe a\\\\\\\"b"), ElementsAre(L"a\\\"b"));
    // An empty quoted pair gives an empty word; an unclosed quote runs to the end.
    EXPECT_THAT(ArgumentWordsOf(L"v.exe C:\\x\\ \"\" \"unclosed"), ElementsAre(L"C:\\x\\", L"", L"unclosed"));
    EXPECT_THAT(ArgumentWordsOf(L"v.exe \"a\"\"b\" \"\"\"\""), ElementsAre(L"a\"b", L"\""));
}

}  // namespace
