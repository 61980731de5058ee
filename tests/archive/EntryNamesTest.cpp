#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ArchiveTestFiles.h"
#include "archive/CodePage.h"
#include "archive/EntryNames.h"

using testing::ElementsAre;
using testing::HasSubstr;

TEST(EntryNames, SafeNamesSplitIntoTheirParts) {
    std::vector<std::string> parts;
    EXPECT_EQ(EntryNameRefusal("MyCar/docs/readme.txt", true, parts), "");
    EXPECT_THAT(parts, ElementsAre("MyCar", "docs", "readme.txt"));
    EXPECT_EQ(EntryNameRefusal("MyCar\\car.viv", true, parts), "");
    EXPECT_THAT(parts, ElementsAre("MyCar", "car.viv"));
    EXPECT_EQ(EntryNameRefusal("docs/", true, parts), "");
    EXPECT_THAT(parts, ElementsAre("docs"));
    for (const char* name : {"con2.txt", "console.txt", "COM10", "lpt.txt", "..data", "a.b.c", "nul_.txt",
                             "caf\xE9.txt", "com0x"}) {
        for (bool useFolderNames : {true, false}) EXPECT_EQ(EntryNameRefusal(name, useFolderNames, parts), "") << name;
    }
}

// Without folder names only the file name is written, so only it is checked:
// folder names that could not be made are thrown away with the rest.
TEST(EntryNames, WithoutFolderNamesOnlyTheFileNameIsChecked) {
    const struct {
        std::string name;
        const char* written;  // nullptr: nothing is written (a folder entry)
    } accepted[] = {
        {"./car.bin", "car.bin"},        {"Car Files /car.fsh", "car.fsh"},   {"aux/readme.txt", "readme.txt"},
        {"../evil.txt", "evil.txt"},     {"a/../../evil.txt", "evil.txt"},    {"..\\evil.txt", "evil.txt"},
        {"/absolute.txt", "absolute.txt"}, {"C:/drive.txt", "drive.txt"},     {"\\\\server\\share\\unc.txt", "unc.txt"},
        {"sub./x.txt", "x.txt"},         {"a//b.txt", "b.txt"},               {"sub/prn/x.txt", "x.txt"},
        {std::string("a\0b/c.txt", 9), "c.txt"}, {"tab\t/c.txt", "c.txt"},
        {"./", nullptr},                 {"aux/", nullptr},                   {"/", nullptr},
    };
    for (const auto& c : accepted) {
        std::vector<std::string> parts = {"left over"};
        EXPECT_EQ(EntryNameRefusal(c.name, false, parts), "") << c.name;
        if (c.written)
            EXPECT_THAT(parts, ElementsAre(c.written)) << c.name;
        else
            EXPECT_THAT(parts, testing::IsEmpty()) << c.name;
        EXPECT_NE(EntryNameRefusal(c.name, true, parts), "") << c.name << " is refused with folder names";
    }
    const struct {
        std::string name;
        const char* reason;
    } refused[] = {
        {"", "no name"},          {"sub/..", "climbs out"},          {"sub/CON", "device"},
        {"sub/aux.txt", "device"}, {"sub/a:b", "':'"},               {"C:drive.txt", "':'"},
        {"sub/x.", "dot or a space"}, {"sub/x ", "dot or a space"}, {"sub/.", "dot or a space"},
        {"x/a|b", "reserves"},    {"x/a?b", "reserves"},             {"dir/\x01x", "control"},
        {std::string("dir/a\0b", 7), "NUL"}, {"sub/" + std::string(256, 'n'), "longer"},
    };
    for (const auto& c : refused) {
        std::vector<std::string> parts = {"left over"};
        EXPECT_THAT(EntryNameRefusal(c.name, false, parts), HasSubstr(c.reason)) << c.name;
        EXPECT_TRUE(parts.empty());
    }
}

// In code page 932 the second byte of a character may be 0x5C or 0x7C: those
// are not a backslash or a '|'. "\x83\x5C" is a katakana "so", "\x95\x5C" a
// kanji, "\x83\x7C" a katakana "po", "\x83\x74\x83\x67" two more katakana.
TEST(EntryNames, DoubleByteNamesAreWalkedByCharacter) {
    JapaneseCodePage japanese;
    const struct {
        std::string name;
        bool useFolderNames;
        std::vector<std::string> parts;
    } cases[] = {
        {"\x83\x5C.txt", true, {"\x83\x5C.txt"}},
        {"\x83\x5C.txt", false, {"\x83\x5C.txt"}},
        {"\x95\x5C.txt", false, {"\x95\x5C.txt"}},
        {"\x83\x7C.txt", true, {"\x83\x7C.txt"}},
        {"\x83\x5C", true, {"\x83\x5C"}},
        {"\x83\x5C", false, {"\x83\x5C"}},
        {"\x83\x5C\x83\x74\x83\x67/car.ini", true, {"\x83\x5C\x83\x74\x83\x67", "car.ini"}},
        {"\x83\x5C\x83\x74\x83\x67/car.ini", false, {"car.ini"}},
        {"\x83\x5C\x83\x74\x83\x67\\\x83\x5C.txt", false, {"\x83\x5C.txt"}},
        {"\x83\x5C/", true, {"\x83\x5C"}},
        {"\x83\x5C/", false, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> parts;
        EXPECT_EQ(EntryNameRefusal(c.name, c.useFolderNames, parts), "") << c.name;
        EXPECT_EQ(parts, c.parts) << c.name;
    }
    std::vector<std::string> parts;
    EXPECT_THAT(EntryNameRefusal("\x83\x5C|.txt", false, parts), HasSubstr("reserves")) << "a '|' of its own";
    EXPECT_THAT(EntryNameRefusal("\x83\x5C\\..", false, parts), HasSubstr("climbs out"));
    EXPECT_EQ(std::string(FileNamePart("a\\\x83\x5C")), "\x83\x5C");
    EXPECT_FALSE(EndsWithSeparator("\x83\x5C"));
    EXPECT_TRUE(EndsWithSeparator("\x83\x5C\\"));
    EXPECT_EQ(WithSlashes("a\\\x83\x5C\\b"), "a/\x83\x5C/b");
    // A lead byte at the very end has no second byte: the byte stands alone.
    EXPECT_EQ(std::string(FileNamePart("a/\x83")), "\x83");
}

TEST(EntryNames, SingleByteCodePagesSplitAtEveryBackslash) {
    CodePages singleByte;
    singleByte.isLeadByte = [](unsigned char) { return false; };
    UseCodePages(singleByte);
    std::vector<std::string> parts;
    EXPECT_EQ(EntryNameRefusal("\x83\x5C.txt", false, parts), "");
    EXPECT_THAT(parts, ElementsAre(".txt"));
    EXPECT_TRUE(EndsWithSeparator("\x83\x5C"));
    UseCodePages({});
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
        EXPECT_THAT(EntryNameRefusal(c.name, true, parts), HasSubstr(c.reason)) << c.name;
        EXPECT_TRUE(parts.empty());
    }
}

TEST(EntryNames, PrintableNamesHideControlCharacters) {
    EXPECT_EQ(PrintableName(std::string("a\0b\x01", 4)), "a?b?");
    EXPECT_EQ(PrintableName(std::string(2000, 'x')), std::string(1024, 'x') + "...");
    JapaneseCodePage japanese;
    EXPECT_EQ(PrintableName(std::string(1023, 'x') + "\x83\x5C"), std::string(1023, 'x') + "...")
        << "a long name is cut between two characters";
}
