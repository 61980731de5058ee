/*
 * Pins the journal's text byte for byte and the parser's answer to damaged text. Sealed builds the
 * closing checksum line on its own with zlib, so a writer and parser that agree on a wrong format
 * still fail. Written entries are fed back through ParseJournal, and each damaged case must parse
 * to no journal at all.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdio>

#include "operations/JournalFormat.h"

namespace {

// The journal's last line for a text, as a second implementation would write it.
std::string Sealed(const std::string& body) {
    char line[32];
    std::snprintf(line, sizeof line, "end %08lx\r\n",
                  static_cast<unsigned long>(crc32(0L, reinterpret_cast<const Bytef*>(body.data()),
                                                   static_cast<uInt>(body.size()))));
    return body + line;
}

TEST(JournalFormatTest, EntriesAreWrittenByteForByte) {
    // A swap line holds the source car, the target car, then the folder name; an unknown source
    // car is written as "?".
    EXPECT_EQ(JournalText(FolderSwap{"f50", 2, 4}), Sealed("Vantrell journal 1\r\nswap 2 4 f50\r\n"));
    EXPECT_EQ(JournalText(FolderSwap{"f50", std::nullopt, 4}), Sealed("Vantrell journal 1\r\nswap ? 4 f50\r\n"));
    EXPECT_EQ(JournalText(FolderRebuild{"xkr", 31}), Sealed("Vantrell journal 1\r\nrebuild 31 xkr\r\n"));
    EXPECT_EQ(JournalText(StoreFolderFill{"car04711"}), Sealed("Vantrell journal 1\r\nfill car04711\r\n"));
    DatabaseCommit commit{{{"vantrell.car.cfg", "F50\r\nEA\r\nf50\r\nblank\r\n"}, {"vantrell.assoc.cfg", ""}},
                          {"car00012", "car09999"}};
    // Each file is a "file" line with its content's byte count, the content as it is, then CRLF;
    // 21 is "F50\r\n" (5) + "EA\r\n" (4) + "f50\r\n" (5) + "blank\r\n" (7). An empty content still
    // gets its CRLF, and each store folder to remove gets its own line, in order.
    EXPECT_EQ(JournalText(commit), Sealed("Vantrell journal 1\r\n"
                                          "file 21 vantrell.car.cfg\r\nF50\r\nEA\r\nf50\r\nblank\r\n\r\n"
                                          "file 0 vantrell.assoc.cfg\r\n\r\n"
                                          "remove car00012\r\nremove car09999\r\n"));
}

// Writing then parsing must give back an equal entry for each shape: a name with a blank, car
// 32767, and contents whose bytes look like line breaks or an end line. The explicit length 18 (4
// + 14 bytes) keeps the leading NUL in that content.
TEST(JournalFormatTest, WrittenEntriesReadBack) {
    std::vector<JournalEntry> entries = {
        FolderSwap{"f50", 2, 4},
        FolderSwap{"crnvic", std::nullopt, 32767},
        FolderSwap{"my car", 1, 1},  // a placeholder with a blank in its name
        FolderRebuild{"911t", 1},
        StoreFolderFill{"car00000"},
        // Contents with every byte value, line breaks and "end" lines inside.
        DatabaseCommit{{{"vantrell.car.cfg", std::string("\0\r\n\xff" "end 00000000\r\n", 18)}}, {}},
        DatabaseCommit{{}, {"car01234"}},
        DatabaseCommit{{{"vantrell.base.cfg", "phcount= 1 \r\nph1=f50\r\n\r\n"},
                        {"vantrell.car.cfg", "x"},
                        {"vantrell.assoc.cfg", "f50=1\r\n"}},
                       {"car00001"}},
    };
    for (const JournalEntry& entry : entries) {
        std::optional<JournalEntry> read = ParseJournal(JournalText(entry));
        ASSERT_TRUE(read) << JournalText(entry);
        EXPECT_EQ(*read, entry) << JournalText(entry);
    }
}

// One damaged text; its name becomes the test's suffix through the lambda that closes the
// instantiation.
struct DamagedJournal {
    const char* name;
    std::string text;
};

class DamagedJournalTest : public testing::TestWithParam<DamagedJournal> {};

// Each means "nothing to recover": the caller goes on with the leftover check.
TEST_P(DamagedJournalTest, ReadsAsNoJournal) { EXPECT_FALSE(ParseJournal(GetParam().text)); }

const std::string kHeader = "Vantrell journal 1\r\n";
const std::string kGood = JournalText(FolderSwap{"f50", 2, 4});

// The cases fix the limits: CRLF line breaks only, cars 1 to 32767 written without sign or leading
// zero, names without a backslash, store folders as "car" and five digits, each file once and not
// vantrell.exe, and a declared length that fits inside the journal and is followed by CRLF.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedJournalTest,
    testing::Values(
        DamagedJournal{"Empty", ""},
        DamagedJournal{"HeaderOnly", kHeader},
        DamagedJournal{"NoEntry", Sealed(kHeader)},
        DamagedJournal{"OtherVersion", Sealed("Vantrell journal 2\r\nswap 2 4 f50\r\n")},
        DamagedJournal{"CutShort", kGood.substr(0, kGood.size() - 1)},
        DamagedJournal{"CutBeforeEnd", kGood.substr(0, kGood.find("end"))},
        DamagedJournal{"BytesAfterEnd", kGood + "x"},
        DamagedJournal{"OneByteChanged", [] {
                           std::string text = kGood;
                           // Turning the '4' of "4 f50" into '5' changes the body but keeps the
                           // old end line, so only the checksum can catch it.
                           text[text.find("4 f50")] = '5';
                           return text;
                       }()},
        DamagedJournal{"LowerCaseLineBreaks", Sealed("Vantrell journal 1\nswap 2 4 f50\n")},
        DamagedJournal{"UnknownEntry", Sealed(kHeader + "delete f50\r\n")},
        DamagedJournal{"TwoEntries", Sealed(kHeader + "swap 2 4 f50\r\nfill car00001\r\n")},
        DamagedJournal{"EntryAndCommit", Sealed(kHeader + "fill car00001\r\nremove car00002\r\n")},
        DamagedJournal{"CarZero", Sealed(kHeader + "swap 0 4 f50\r\n")},
        DamagedJournal{"CarTooLarge", Sealed(kHeader + "swap 2 32768 f50\r\n")},
        DamagedJournal{"CarWithSign", Sealed(kHeader + "rebuild +4 f50\r\n")},
        DamagedJournal{"CarWithLeadingZero", Sealed(kHeader + "rebuild 04 f50\r\n")},
        DamagedJournal{"CarMissing", Sealed(kHeader + "swap 2 f50\r\n")},
        DamagedJournal{"PlaceholderMissing", Sealed(kHeader + "swap 2 4\r\n")},
        DamagedJournal{"PlaceholderOutsideTheFolder", Sealed(kHeader + "swap 2 4 ..\\..\\windows\r\n")},
        DamagedJournal{"PlaceholderWithPath", Sealed(kHeader + "rebuild 4 cars\\f50\r\n")},
        DamagedJournal{"StoreFolderOutsideTheStore", Sealed(kHeader + "fill ..\\car00001\r\n")},
        DamagedJournal{"StoreFolderBlank", Sealed(kHeader + "remove blank\r\n")},
        DamagedJournal{"StoreFolderShort", Sealed(kHeader + "fill car0001\r\n")},
        DamagedJournal{"OtherFile", Sealed(kHeader + "file 1 vantrell.exe\r\nx\r\n")},
        DamagedJournal{"FileTwice", Sealed(kHeader + "file 1 vantrell.car.cfg\r\nx\r\nfile 1 vantrell.car.cfg\r\ny\r\n")},
        DamagedJournal{"FileLongerThanTheJournal", Sealed(kHeader + "file 99999 vantrell.car.cfg\r\nx\r\n")},
        DamagedJournal{"FileLengthTooLarge", Sealed(kHeader + "file 99999999999 vantrell.car.cfg\r\nx\r\n")},
        DamagedJournal{"FileWithoutLineBreakAfter", Sealed(kHeader + "file 1 vantrell.car.cfg\r\nxy\r\n")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
