/*
 * Checks how a package's info block is found: ParsePackageTail searches the bytes taken from a
 * file's end for the ZIP end record and reads the block from its comment, ParsePackageComment
 * reads a comment on its own, and VersionReadsAsOne judges a tag's version text. Packages are
 * built in memory from fixed entry bytes followed by a hand-made end record. In these tables a
 * tail without the end record's signature is Corrupt, and a tail with the signature but no usable
 * block is NoInfo.
 */
#include <gtest/gtest.h>

#include <string>

#include "archive/PackageInfo.h"

namespace {

// The end record of an archive with no entries, carrying the comment.
std::string EndRecord(const std::string& comment) {
    // The record is 22 bytes before its comment: the signature, then 16 zero bytes for the disk
    // numbers, entry counts, directory size and offset, then the 2-byte comment length.
    std::string record("PK\x05\x06", 4);
    record.append(16, '\0');
    // The length goes low byte first, so a 1002-byte comment gives 0xEA, then 0x03.
    record += static_cast<char>(comment.size() & 0xFF);
    record += static_cast<char>(comment.size() >> 8);
    return record + comment;
}

// What comes before the end record in a real archive: a local header and a central directory.
const std::string kEntries = std::string("PK\x03\x04", 4) + std::string(200, 'x') + std::string("PK\x01\x02", 4) +
                             std::string(60, 'y');

// The end record always comes last, so a comment of up to 1002 bytes keeps the record and its
// comment, 22 + 1002 = 1024 bytes, inside the tail.
std::string Package(const std::string& comment) { return kEntries + EndRecord(comment); }

struct CommentCase {
    const char* what;
    std::string comment;
    PackageOutcome outcome;
    const char* carName = "";
    const char* author = "";
    const char* base = "";
};

class CommentTable : public testing::TestWithParam<CommentCase> {};

TEST_P(CommentTable, YieldsTheInfoBlockOrNoInfo) {
    const CommentCase& c = GetParam();
    // Each comment goes through a whole package, so every row also passes through the end record
    // search.
    PackageInfo info = ParsePackageTail(Package(c.comment));
    EXPECT_EQ(info.outcome, c.outcome) << c.what;
    EXPECT_EQ(info.carName, c.carName) << c.what;
    EXPECT_EQ(info.author, c.author) << c.what;
    EXPECT_EQ(info.base, c.base) << c.what;
}

const std::string kBlock = "[vantrell-1]\r\nFalcon GT Street\r\nSample Author\r\nf50";

// The rows set the block's rules. Lines end only at CR LF. The tag is lowercase, may have spaces
// but no tab before it, and may have any text after its bracket. Spaces but not tabs are trimmed
// from values. Three value lines must follow the tag, and the last needs no CR LF, so a final CR
// LF leaves an empty third value. A version-one block that comes after a version-two block is
// taken.
INSTANTIATE_TEST_SUITE_P(
    Comments, CommentTable,
    testing::Values(
        CommentCase{"the example with a final CR LF", kBlock + "\r\n", PackageOutcome::Info, "Falcon GT Street",
                    "Sample Author", "f50"},
        CommentCase{"the example without it", kBlock, PackageOutcome::Info, "Falcon GT Street", "Sample Author", "f50"},
        CommentCase{"free text before the block", "Readme: drive safely.\r\n\r\n" + kBlock + "\r\nMore text\r\n",
                    PackageOutcome::Info, "Falcon GT Street", "Sample Author", "f50"},
        CommentCase{"version 2, then version 1", "[vantrell-2]\r\nFuture\r\nSomeone\r\nmcl\r\n" + kBlock,
                    PackageOutcome::Info, "Falcon GT Street", "Sample Author", "f50"},
        CommentCase{"two lines after the tag", "[vantrell-1]\r\nFalcon\r\nSample Author", PackageOutcome::NoInfo},
        CommentCase{"the tag alone at the end", "Just a readme\r\n[vantrell-1]", PackageOutcome::NoInfo},
        CommentCase{"the tag in capitals", "[VANTRELL-1]\r\nFalcon\r\nMe\r\nf50", PackageOutcome::NoInfo},
        CommentCase{"a tab before the tag", "\t[vantrell-1]\r\nFalcon\r\nMe\r\nf50", PackageOutcome::NoInfo},
        CommentCase{"spaces around the tag and the values", "   [vantrell-1] made by hand  \r\n  Falcon  GT \r\n"
                    "  Sample Author\r\n f50  ",
                    PackageOutcome::Info, "Falcon  GT", "Sample Author", "f50"},
        CommentCase{"only a tab is kept around a value", "[vantrell-1]\r\n\tFalcon\r\nMe\r\nf50",
                    PackageOutcome::Info, "\tFalcon", "Me", "f50"},
        CommentCase{"LF-only lines", "[vantrell-1]\nFalcon\nMe\nf50\n", PackageOutcome::NoInfo},
        CommentCase{"a lone CR stays inside its line", "[vantrell-1]\r\nFal\rcon\r\nMe\r\nf50",
                    PackageOutcome::Info, "Fal\rcon", "Me", "f50"},
        CommentCase{"empty values", "[vantrell-1]\r\n\r\n   \r\n", PackageOutcome::Info, "", "", ""},
        CommentCase{"no tag at all", "Falcon\r\nMe\r\nf50", PackageOutcome::NoInfo},
        CommentCase{"no comment", "", PackageOutcome::NoInfo}),
    [](const testing::TestParamInfo<CommentCase>& info) { return std::to_string(info.index); });

struct VersionCase {
    const char* version;
    bool readsAsOne;
};

class VersionTable : public testing::TestWithParam<VersionCase> {};

TEST_P(VersionTable, OnlyVersionOneMakesATagLine) {
    const VersionCase& c = GetParam();
    EXPECT_EQ(VersionReadsAsOne(c.version), c.readsAsOne) << "\"" << c.version << "\"";
    // The same version text is also tried inside a complete tag, so the single test and the full
    // parse must agree on every row.
    std::string comment = std::string("[vantrell-") + c.version + "]\r\nFalcon\r\nMe\r\nf50";
    EXPECT_EQ(ParsePackageComment(comment).outcome, c.readsAsOne ? PackageOutcome::Info : PackageOutcome::NoInfo)
        << "\"" << c.version << "\"";
}

// The rows read a leading number, skipping spaces before it and ignoring anything after it. They
// accept it only strictly between 0.5 and 1.5: 0.51 and 1.49 count, 0.5 and 1.5 do not. An
// exponent form counts, but the 23-digit value does not.
INSTANTIATE_TEST_SUITE_P(Versions, VersionTable,
                         testing::Values(VersionCase{"1", true}, VersionCase{"1.0", true}, VersionCase{"1.2", true},
                                         VersionCase{"1x", true}, VersionCase{" 1", true}, VersionCase{"1 ", true},
                                         VersionCase{"0.51", true}, VersionCase{"1.49", true},
                                         VersionCase{"0.5", false}, VersionCase{"", false}, VersionCase{"2", false},
                                         VersionCase{"1.5", false}, VersionCase{"x", false},
                                         VersionCase{"-1", false}, VersionCase{"1e0", true},
                                         VersionCase{"99999999999999999999999", false}));

TEST(VersionText, EndsAtTheFirstBracketOrTheNextTag) {
    EXPECT_EQ(ParsePackageComment("[vantrell-1]2\r\nA\r\nB\r\nC").outcome, PackageOutcome::Info);
    // The version text ends where the second tag begins, so it reads 1.
    EXPECT_EQ(ParsePackageComment("[vantrell-1[vantrell-2]\r\nA\r\nB\r\nC").outcome, PackageOutcome::Info);
    EXPECT_EQ(ParsePackageComment("[vantrell-1 2]\r\nA\r\nB\r\nC").outcome, PackageOutcome::NoInfo);  // reads 12
    // A tag with no closing bracket is no tag.
    EXPECT_EQ(ParsePackageComment("[vantrell-1").outcome, PackageOutcome::NoInfo);
}

struct FileCase {
    const char* what;
    std::string bytes;
    PackageOutcome outcome;
};

class FileTable : public testing::TestWithParam<FileCase> {};

TEST_P(FileTable, FindsTheEndRecordInTheLastBytes) {
    const FileCase& c = GetParam();
    // What a reader of the file's last 1024 bytes hands over.
    std::string tail = c.bytes.size() > kPackageTailSize ? c.bytes.substr(c.bytes.size() - kPackageTailSize)
                                                         : c.bytes;
    EXPECT_EQ(ParsePackageTail(tail).outcome, c.outcome) << c.what;
}

// A 1002-byte comment makes a 1024-byte record that just fits the tail; at 1003 bytes its
// signature falls one byte outside, so the result is Corrupt. A signature followed by too few
// bytes for the length field, or for the comment it declares, gives NoInfo; the 30-byte cut keeps
// only 8 of the 23 comment bytes. The first signature in the tail decides, so the earlier record's
// empty comment wins over the block after it.
INSTANTIATE_TEST_SUITE_P(
    Files, FileTable,
    testing::Values(
        FileCase{"an empty file", "", PackageOutcome::Corrupt},
        FileCase{"a text file", "This is not an archive.\r\nJust text.\r\n", PackageOutcome::Corrupt},
        FileCase{"a comment of 1002 bytes", Package("[vantrell-1]\r\nA\r\nB\r\nf50\r\n" + std::string(977, '.')),
                 PackageOutcome::Info},
        FileCase{"a comment of 1003 bytes", Package("[vantrell-1]\r\nA\r\nB\r\nf50\r\n" + std::string(978, '.')),
                 PackageOutcome::Corrupt},
        FileCase{"a file ending inside the end record", kEntries + std::string("PK\x05\x06", 4) + std::string(10, '\0'),
                 PackageOutcome::NoInfo},
        FileCase{"a file ending inside the length field", kEntries + std::string("PK\x05\x06", 4) +
                 std::string(16, '\0') + "\x05", PackageOutcome::NoInfo},
        FileCase{"a comment length past the file's end", kEntries + EndRecord("[vantrell-1]\r\nA\r\nB\r\nf50").substr(0, 30),
                 PackageOutcome::NoInfo},
        FileCase{"a false signature first wins", kEntries + EndRecord("") + EndRecord(kBlock), PackageOutcome::NoInfo},
        FileCase{"an end record far before the last 1024 bytes", EndRecord(kBlock) + std::string(2000, 'z'),
                 PackageOutcome::Corrupt}),
    [](const testing::TestParamInfo<FileCase>& info) { return std::to_string(info.index); });

}  // namespace
