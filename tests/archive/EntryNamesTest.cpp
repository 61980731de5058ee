#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "archive/EntryNames.h"

using testing::ElementsAre;
using testing::HasSubstr;

TEST(EntryNames, SafeNamesSplitIntoTheirParts) {
    std::vector<std::string> parts;
    EXPECT_EQ(EntryNameRefusal("MyCar/docs/readme.txt", parts), "");
    EXPECT_THAT(parts, ElementsAre("MyCar", "docs", "readme.txt"));
    EXPECT_EQ(EntryNameRefusal("MyCar\\car.viv", parts), "");
    EXPECT_THAT(parts, ElementsAre("MyCar", "car.viv"));
    EXPECT_EQ(EntryNameRefusal("docs/", parts), "");
    EXPECT_THAT(parts, ElementsAre("docs"));
    for (const char* name : {"con2.txt", "console.txt", "COM10", "lpt.txt", "..data", "a.b.c", "nul_.txt",
                             "caf\xE9.txt", "com0x"}) {
        EXPECT_EQ(EntryNameRefusal(name, parts), "") << name;
    }
}

TEST(EntryNames, UnsafeNamesAreRefusedWithTheirReason) {
    const struct {
        std::string name;
        const char* reason;
    } cases[] = {
        {"", "no name"},
        {"../x", "climbs out"},
        {"a/b/../../../x", "climbs out"},
        {"..\\x", "climbs out"},
        {"/etc/passwd", "absolute"},
        {"\\\\server\\share", "absolute"},
        {"C:\\x", "drive letter"},
        {"c:x", "drive letter"},
        {"ab:c", "':'"},
        {"file:stream", "':'"},
        {"CON", "device"},
        {"con.txt", "device"},
        {"Nul.tar.gz", "device"},
        {"AUX  .txt", "device"},
        {"sub/COM9", "device"},
        {"LPT1.log", "device"},
        {"COM\xB9", "device"},
        {"CONIN$", "device"},
        {"dot.", "dot or a space"},
        {"space ", "dot or a space"},
        {"folder./x", "dot or a space"},
        {".", "dot or a space"},
        {"a//b", "empty folder name"},
        {"a<b", "reserves"},
        {"a>b", "reserves"},
        {"a|b", "reserves"},
        {"a?b", "reserves"},
        {"a*b", "reserves"},
        {"a\"b", "reserves"},
        {std::string("a\0b", 3), "NUL"},
        {"a\x1f", "control"},
        {"a\x7f", "control"},
        {"line\nbreak", "control"},
        {std::string(256, 'n'), "longer"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> parts = {"left over"};
        EXPECT_THAT(EntryNameRefusal(c.name, parts), HasSubstr(c.reason)) << c.name;
        EXPECT_TRUE(parts.empty());
    }
}

TEST(EntryNames, PrintableNamesHideControlCharacters) {
    EXPECT_EQ(PrintableName(std::string("a\0b\x01", 4)), "a?b?");
    EXPECT_EQ(PrintableName(std::string(2000, 'x')), std::string(1024, 'x') + "...");
}
