/*
 * Tests how archive entry names are checked, split, read and printed. EntryNameRefusal returns an
 * empty string and fills `parts` for a name it accepts, or returns a reason and leaves `parts`
 * empty. Some tests switch code pages with the RAII helpers, or with UseCodePages directly, so
 * that lead bytes and OEM tables are fixed. AnsiEntryName chooses a decoding from the flags, the
 * made-by value, the attributes and an Info-ZIP Unicode Path block. It reports in `lost` why a '?'
 * was put in, and EntryNameRefusal takes that reason into account. Other tests cover strict UTF-8
 * reading, PrintableName's cutting, and, on Windows, the system's own conversion.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "ArchiveTestFiles.h"
#include "archive/CodePage.h"
#include "archive/EntryNames.h"

using testing::ElementsAre;
using testing::HasSubstr;

TEST(EntryNames, SafeNamesSplitIntoTheirParts) {
    std::vector<std::string> parts;
    // A trailing separator adds no empty last part, so "docs/" gives only "docs".
    EXPECT_EQ(EntryNameRefusal("MyCar/docs/readme.txt", true, parts), "");
    EXPECT_THAT(parts, ElementsAre("MyCar", "docs", "readme.txt"));
    EXPECT_EQ(EntryNameRefusal("MyCar\\car.viv", true, parts), "");
    EXPECT_THAT(parts, ElementsAre("MyCar", "car.viv"));
    EXPECT_EQ(EntryNameRefusal("docs/", true, parts), "");
    EXPECT_THAT(parts, ElementsAre("docs"));
    // These names only look like devices, or hold dots or bytes above 0x7F, and both settings of
    // useFolderNames must accept them.
    for (const char* name : {"con2.txt", "console.txt", "COM10", "lpt.txt", "..data", "a.b.c", "nul_.txt",
                             "caf\xE9.txt", "com0x"}) {
        for (bool useFolderNames : {true, false}) EXPECT_EQ(EntryNameRefusal(name, useFolderNames, parts), "") << name;
    }
}

// Without folder names only the file name is written, so only it is checked:
// folder names that could not be made are thrown away with the rest.
TEST(EntryNames, WithoutFolderNamesOnlyTheFileNameIsChecked) {
    // For each accepted name, `written` is the single part that is expected to be written.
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
        // "left over" shows that the call replaces what `parts` held instead of adding to it.
        std::vector<std::string> parts = {"left over"};
        EXPECT_EQ(EntryNameRefusal(c.name, false, parts), "") << c.name;
        if (c.written)
            EXPECT_THAT(parts, ElementsAre(c.written)) << c.name;
        else
            EXPECT_THAT(parts, testing::IsEmpty()) << c.name;
        // Each of these names depends on dropping its folders, so checking the folders as well
        // must refuse it.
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
    // These names fail on their file name alone, or on the name as a whole ("" and "sub/.."), so
    // dropping folders does not save them.
    for (const auto& c : refused) {
        std::vector<std::string> parts = {"left over"};
        EXPECT_THAT(EntryNameRefusal(c.name, false, parts), HasSubstr(c.reason)) << c.name;
        // A refusal also empties `parts`.
        EXPECT_TRUE(parts.empty());
    }
}

// In code page 932 the second byte of a character may be 0x5C or 0x7C: those
// are not a backslash or a '|'. "\x83\x5C" is a katakana "so", "\x95\x5C" a
// kanji, "\x83\x7C" a katakana "po", "\x83\x74\x83\x67" two more katakana.
TEST(EntryNames, DoubleByteNamesAreWalkedByCharacter) {
    // The Japanese rules hold until the end of this test, for every case below.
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
    // After a whole two-byte character, a '|' is a character of its own and is refused.
    EXPECT_THAT(EntryNameRefusal("\x83\x5C|.txt", false, parts), HasSubstr("reserves")) << "a '|' of its own";
    // The backslash that follows the two-byte character is a real separator, so ".." becomes a
    // part of its own.
    EXPECT_THAT(EntryNameRefusal("\x83\x5C\\..", false, parts), HasSubstr("climbs out"));
    // FileNamePart splits at the backslash before the lead byte, not at the 0x5C that belongs to
    // the character.
    EXPECT_EQ(std::string(FileNamePart("a\\\x83\x5C")), "\x83\x5C");
    EXPECT_FALSE(EndsWithSeparator("\x83\x5C"));
    EXPECT_TRUE(EndsWithSeparator("\x83\x5C\\"));
    EXPECT_EQ(WithSlashes("a\\\x83\x5C\\b"), "a/\x83\x5C/b");
    // A lead byte at the very end has no second byte: the byte stands alone.
    EXPECT_EQ(std::string(FileNamePart("a/\x83")), "\x83");
}

// Without lead bytes, 0x5C is a backslash: "\x83\x5C.txt" splits into the folder "\x83", which is
// dropped, and the file ".txt".
TEST(EntryNames, SingleByteCodePagesSplitAtEveryBackslash) {
    CodePages singleByte;
    singleByte.isLeadByte = [](unsigned char) { return false; };
    UseCodePages(singleByte);
    std::vector<std::string> parts;
    EXPECT_EQ(EntryNameRefusal("\x83\x5C.txt", false, parts), "");
    EXPECT_THAT(parts, ElementsAre(".txt"));
    EXPECT_TRUE(EndsWithSeparator("\x83\x5C"));
    // Only EXPECT checks come before this reset, so it still runs when one of them fails.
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
    // Every case here is checked with folder names, so a part anywhere in the path can cause the
    // refusal.
    for (const auto& c : cases) {
        std::vector<std::string> parts = {"left over"};
        EXPECT_THAT(EntryNameRefusal(c.name, true, parts), HasSubstr(c.reason)) << c.name;
        EXPECT_TRUE(parts.empty());
    }
}

TEST(EntryNames, PrintableNamesHideControlCharacters) {
    // Each NUL or control byte becomes one '?'.
    EXPECT_EQ(PrintableName(std::string("a\0b\x01", 4)), "a?b?");
    // A name longer than 1024 bytes is cut to 1024, and "..." is added.
    EXPECT_EQ(PrintableName(std::string(2000, 'x')), std::string(1024, 'x') + "...");
    JapaneseCodePage japanese;
    // 1023 bytes plus the two-byte character would make 1025, so the cut falls before the
    // character and leaves 1023 bytes.
    EXPECT_EQ(PrintableName(std::string(1023, 'x') + "\x83\x5C"), std::string(1023, 'x') + "...")
        << "a long name is cut between two characters";
}

namespace {

// An Info-ZIP Unicode Path block's data: version 1, the CRC of the name it was made from, the UTF-8 name.
std::string UnicodePath(std::string_view madeFrom, std::string_view utf8, uint8_t version = 1) {
    // The CRC is taken over madeFrom and stored as four bytes, lowest first, after the version
    // byte.
    uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(madeFrom.data()), static_cast<uInt>(madeFrom.size()));
    std::string block(1, static_cast<char>(version));
    for (int k = 0; k < 4; ++k) block += static_cast<char>(crc >> (8 * k));
    return block + std::string(utf8);
}

// Bit 11 of a ZIP entry's general-purpose flags marks the name as UTF-8.
constexpr uint16_t kUtf8 = 0x0800;
// Made-by values have the host system in the high byte and the version times ten in the low byte:
// kNtfs50 is host 11, version 5.0.
constexpr uint16_t kUnix = 3 << 8 | 30, kFat = 0 << 8 | 20, kHpfs = 6 << 8 | 20, kNtfs50 = 11 << 8 | 50,
                   kNtfs20 = 11 << 8 | 20, kFat25 = 0 << 8 | 25;
// Unix mode 0100644 sits in the high 16 bits of the external attributes.
constexpr uint32_t kUnixAttributes = 0100644u << 16;

}  // namespace

// "L\xC3\xA9ame" is UTF-8 for "L\xE9ame" in code page 1252; "Citro\x89n" is
// OEM (437 and 850) for "Citro\xEBn"; "Bj\x9Brn" is "Bj\xF8rn" in 850 but
// "Bj\xA2rn" (a cent sign) in 437. "\xE8\xBB\x8A" is UTF-8 for a kanji that
// 1252 does not hold; box drawing 0xB3 of 437 is not in 1252 either.
TEST(EntryNames, NamesAreReadInTheCodePageTheirWriterUsedAndCheckedAsWritten) {
    const struct {
        const char* what;
        std::string bytes;
        uint16_t flags, madeBy;
        uint32_t attributes;
        std::string unicodePath;
        int oem;
        std::string name;
        const char* lost;     // why '?' stands in the name, or "" when nothing was lost
        const char* refusal;  // with folder names, or "" when the name may be written
    } cases[] = {
        {"UTF-8 flag", "L\xC3\xA9" "ame.txt", kUtf8, kUnix, 0, "", 437, "L\xE9" "ame.txt", "", ""},
        {"UTF-8 flag over FAT", "L\xC3\xA9" "ame.txt", kUtf8, kFat, 0, "", 437, "L\xE9" "ame.txt", "", ""},
        {"Unix, no flag: bytes", "L\xC3\xA9" "ame.txt", 0, kUnix, 0, "", 437, "L\xC3\xA9" "ame.txt", "", ""},
        {"FAT in 437", "Citro\x89n.tex", 0, kFat, 0, "", 437, "Citro\xEBn.tex", "", ""},
        {"FAT in 850", "Citro\x89n.tex", 0, kFat, 0, "", 850, "Citro\xEBn.tex", "", ""},
        {"850 differs from 437", "Bj\x9Brn.txt", 0, kFat, 0, "", 850, "Bj\xF8rn.txt", "", ""},
        {"437 differs from 850", "Bj\x9Brn.txt", 0, kFat, 0, "", 437, "Bj\xA2rn.txt", "", ""},
        {"HPFS", "Citro\x89n.tex", 0, kHpfs, 0, "", 437, "Citro\xEBn.tex", "", ""},
        {"NTFS by PKZIP 5.0", "Citro\x89n.tex", 0, kNtfs50, 0, "", 437, "Citro\xEBn.tex", "", ""},
        {"NTFS otherwise: bytes", "Citro\x89n.tex", 0, kNtfs20, 0, "", 437, "Citro\x89n.tex", "", ""},
        {"FAT 2.5 with Unix attributes: ANSI", "Citro\xEBn.tex", 0, kFat25, kUnixAttributes, "", 437,
         "Citro\xEBn.tex", "", ""},
        {"FAT 2.5 without", "Citro\x89n.tex", 0, kFat25, 0x20, "", 437, "Citro\xEBn.tex", "", ""},
        {"FAT 2.0 with Unix attributes", "Citro\x89n.tex", 0, kFat, kUnixAttributes, "", 437, "Citro\xEBn.tex", "",
         ""},
        {"Unicode Path block", "L?ame.txt", 0, kFat, 0, UnicodePath("L?ame.txt", "L\xC3\xA9" "ame.txt"), 437,
         "L\xE9" "ame.txt", "", ""},
        {"Unicode Path block over Unix", "Leame.txt", 0, kUnix, 0, UnicodePath("Leame.txt", "L\xC3\xA9" "ame.txt"), 437,
         "L\xE9" "ame.txt", "", ""},
        {"Unicode Path block of an old name", "renamed.txt", 0, kFat, 0, UnicodePath("before.txt", "before.txt"), 437,
         "renamed.txt", "", ""},
        {"Unicode Path block of another version", "v2.txt", 0, kFat, 0, UnicodePath("v2.txt", "two.txt", 2), 437,
         "v2.txt", "", ""},
        {"Unicode Path block cut short", "short.txt", 0, kFat, 0, std::string("\x01\x02", 2), 437, "short.txt", "",
         ""},
        {"UTF-8 flag over a Unicode Path block", "flag.txt", kUtf8, kFat, 0, UnicodePath("flag.txt", "block.txt"),
         437, "flag.txt", "", ""},
        {"a kanji", "\xE8\xBB\x8A.txt", kUtf8, kUnix, 0, "", 437, "?.txt", "cannot hold", "cannot hold"},
        {"outside the basic plane", "\xF0\x9F\x9A\x97.txt", kUtf8, kUnix, 0, "", 437, "?.txt", "cannot hold",
         "cannot hold"},
        {"box drawing", "\xB3.txt", 0, kFat, 0, "", 437, "?.txt", "cannot hold", "cannot hold"},
        {"not UTF-8", "a\xFF.txt", kUtf8, kUnix, 0, "", 437, "a?.txt", "marked as UTF-8", "marked as UTF-8"},
        {"an overlong slash", "..\xC0\xAF" "evil.txt", kUtf8, kUnix, 0, "", 437, "..??evil.txt", "marked as UTF-8",
         "marked as UTF-8"},
        {"a surrogate", "\xED\xA0\x80.txt", kUtf8, kUnix, 0, "", 437, "???.txt", "marked as UTF-8",
         "marked as UTF-8"},
        {"cut short", "a\xC3", kUtf8, kUnix, 0, "", 437, "a?", "marked as UTF-8", "marked as UTF-8"},
        {"a device once converted", "aux.t\xC3\xA9x", kUtf8, kUnix, 0, "", 437, "aux.t\xE9x", "", "device"},
        {"a trailing space once converted", "Citro\x89n ", 0, kFat, 0, "", 437, "Citro\xEBn ", "", "dot or a space"},
        {"a real question mark", "why?.txt", kUtf8, kUnix, 0, "", 437, "why?.txt", "", "reserves"},
    };
    // Each case makes its own WesternCodePages, so the OEM table changes from case to case and the
    // replacement ends with each pass of the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WesternCodePages western(c.oem);
        std::string_view lost;
        // The Unicode Path block is used only when its CRC matches the stored name and its version
        // is 1: the old name, version 2 and cut-short cases keep the stored bytes. The UTF-8 flag
        // takes precedence over a block.
        std::string name = AnsiEntryName({c.bytes, c.flags, c.madeBy, c.attributes, c.unicodePath}, lost);
        EXPECT_EQ(name, c.name);
        // c.lost is never null, and "" points straight at its terminator, so this test means "a
        // reason is expected".
        if (*c.lost)
            EXPECT_THAT(lost, HasSubstr(c.lost));
        else
            EXPECT_EQ(lost, "");
        std::vector<std::string> parts;
        // Passing `lost` lets the refusal report why a '?' appears. A '?' that was in the original
        // name, with no reason given, is refused only as a reserved character.
        std::string refusal = EntryNameRefusal(name, true, parts, lost);
        if (*c.refusal)
            EXPECT_THAT(refusal, HasSubstr(c.refusal));
        else
            EXPECT_EQ(refusal, "");
    }
}

// Only the parts that are written are checked: a folder name that was lost goes with the folder.
TEST(EntryNames, ALostCharacterRefusesOnlyAPartThatIsWritten) {
    WesternCodePages western(437);
    std::string_view lost;
    // The empty braces give this entry no Unicode Path block.
    std::string name = AnsiEntryName({"\xE8\xBB\x8A/car.ini", kUtf8, kUnix, 0, {}}, lost);
    ASSERT_EQ(name, "?/car.ini");
    std::vector<std::string> parts;
    // Without folder names only "car.ini" is written, so the '?' in the dropped folder does not
    // refuse the name.
    EXPECT_EQ(EntryNameRefusal(name, false, parts, lost), "");
    EXPECT_THAT(parts, ElementsAre("car.ini"));
    // With folder names the '?' part would be written, so the lost reason refuses the name.
    EXPECT_THAT(EntryNameRefusal(name, true, parts, lost), HasSubstr("cannot hold"));
}

TEST(EntryNames, Utf8IsReadStrictly) {
    const struct {
        std::string utf8;
        std::u16string text;
        bool wellFormed;
    } cases[] = {
        {"", u"", true},
        {"abc", u"abc", true},
        {"\xC3\xA9", u"\u00E9", true},
        {"\xE2\x82\xAC", u"\u20AC", true},
        {"\xF0\x9F\x9A\x97", u"\U0001F697", true},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF", true},
        {"\xF4\x90\x80\x80", u"????", false},  // past U+10FFFF
        {"\xC0\xAF", u"??", false},              // overlong
        {"\xE0\x80\xAF", u"???", false},        // overlong
        {"\xED\xBF\xBF", u"???", false},        // a surrogate
        {"\x80" "a", u"?a", false},
        {"\xE2\x82", u"??", false},
        {"\xF8\x88\x80\x80\x80", u"?????", false},
    };
    for (const auto& c : cases) {
        std::u16string text;
        // A false return means the input was not well-formed UTF-8. Each byte that cannot be
        // decoded puts one '?' in the text, so the five-byte sequence gives five.
        EXPECT_EQ(Utf8ToUnicode(c.utf8, text), c.wellFormed) << c.utf8;
        // A character past U+FFFF comes out as a surrogate pair, two char16_t.
        EXPECT_TRUE(text == c.text) << c.utf8;
    }
}

#if defined(_WIN32)
// The system's own conversion, as the program uses it: no look-alike stands in
// for a character the code page lacks (a full-width or division slash is no separator).
TEST(EntryNames, TheSystemsConversionPutsNoLookAlikeInPlace) {
    // The conversion is taken from SystemCodePages, not from one of the test replacements.
    UnicodeToAnsi toAnsi = SystemCodePages().unicodeToAnsi;
    std::string ansi;
    for (std::u16string slash : {u"a\uFF0Fb", u"a\u2215b", u"a\uFF3Cb", u"a\uFF0E\uFF0E"}) {
        toAnsi(slash, ansi);
        // None of the look-alike characters may come out as '/', '\\' or '.'.
        EXPECT_EQ(ansi.find_first_of("/\\."), std::string::npos) << ansi;
    }
    // These checks expect bytes of code page 1252, so they run only where that is the system's
    // ANSI code page.
    if (GetACP() == 1252) {
        EXPECT_TRUE(toAnsi(u"L\u00E9ame", ansi));
        EXPECT_EQ(ansi, "L\xE9" "ame");
        // The return is false when a '?' had to stand in for a character the code page lacks.
        EXPECT_FALSE(toAnsi(u"\u8ECA.txt", ansi));
        EXPECT_EQ(ansi, "?.txt");
    }
}
#endif
