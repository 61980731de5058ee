/*
 * Checks FindRarComment, which takes a RAR 4 or RAR 5 archive's comment out of its bytes, and
 * AnsiComment, which gives that comment's text in the ANSI code page or nothing. RAR 5 archives
 * are built here by hand from a main header, a service header named CMT followed by the comment's
 * packed bytes, and an end header. FirstFile walks a real archive's headers to borrow packed data
 * for a packed comment. Fixtures without comments, and archives that are cut or have changed
 * bytes, cover the other cases.
 */
#include <gmock/gmock.h>

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>

#include "archive/RarComment.h"
#include "ArchiveTestFiles.h"

namespace {

// Laid out as a RAR 5 header: a 4-byte check over the size field and body together, then the
// body's size as a variable-length integer, then the body.
std::string Rar5Header(const std::string& body) {
    std::string sized = Vint(body.size()) + body;
    return Little(Crc(sized), 4) + sized;
}

// A RAR 5 archive whose comment has these packed bytes and compression
// information, and no file.
std::string Rar5WithComment(const std::string& packed, uint64_t size, uint64_t compression) {
    // A service header: type 3, flags 2 for a data area of the packed size, no file flags, the
    // unpacked size, zero attributes, the compression information, the host system field, and the
    // 3-byte name CMT.
    std::string service = Vint(3) + Vint(2) + Vint(packed.size()) + Vint(0) + Vint(size) + Vint(0) +
                          Vint(compression) + Vint(1) + Vint(3) + "CMT";
    // The 8-byte RAR 5 signature, a main header (type 1), the comment's service header with its
    // packed data right after it, and an end header (type 5).
    return std::string("Rar!\x1a\x07\x01\x00", 8) + Rar5Header(Vint(1) + Vint(0) + Vint(0)) + Rar5Header(service) +
           packed + Rar5Header(Vint(5) + Vint(0) + Vint(0));
}

std::optional<std::string> CommentText(const std::string& archive) {
    std::optional<RarComment> comment = FindRarComment(archive);
    return comment ? AnsiComment(*comment) : std::nullopt;
}

TEST(RarComment, ARar4CommentPackedByRarIsUnpacked) {
    std::optional<RarComment> comment = FindRarComment(ReadWhole(Fixture("rar_subblock.rar")));
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->text, "test rar with archive comment");
    EXPECT_FALSE(comment->utf8);
}

TEST(RarComment, AStoredCommentIsTakenAsItIs) {
    const std::string info = "[vantrell-1]\r\nFalcon GT\r\nAnn\r\nf50\r\n";
    EXPECT_EQ(CommentText(Rar4WithStoredComment(info)), info);
    EXPECT_EQ(CommentText(Rar5WithComment(info, info.size(), 0)), info);
}

// The first file of a RAR 5 archive: its packed data, size and compression information.
struct Rar5File {
    std::string packed;
    uint64_t size = 0, compression = 0;
};

// Walks the headers after the 8-byte signature, skipping each header's 4 check bytes. Headers that
// are not a file (type 2) are skipped along with their data area, until the first file is reached.
// That file's packed data start where its header ends.
Rar5File FirstFile(const std::string& archive) {
    std::size_t at = 8;
    // Seven bits per byte, low bits first, continuing while the top bit is set: the bytes 0x80,
    // 0x20 read as 0 | 32 << 7 = 4096.
    auto vint = [&] {
        uint64_t value = 0;
        for (int shift = 0;; shift += 7) {
            auto byte = static_cast<uint8_t>(archive.at(at++));
            value |= uint64_t{byte & 0x7fu} << shift;
            if (!(byte & 0x80)) return value;
        }
    };
    for (;;) {
        at += 4;
        uint64_t size = vint();
        std::size_t end = at + size;
        uint64_t type = vint(), flags = vint();
        if (flags & 1) vint();
        uint64_t dataSize = (flags & 2) ? vint() : 0;
        if (type == 2) {
            uint64_t fileFlags = vint();
            Rar5File file;
            file.size = vint();
            vint();
            // The modification time and the data check, present when file flags 2 and 4 are set,
            // take 4 bytes each before the compression information.
            at += ((fileFlags & 2) ? 4 : 0) + ((fileFlags & 4) ? 4 : 0);
            file.compression = vint();
            file.packed = archive.substr(end, dataSize);
            return file;
        }
        at = end + dataSize;
    }
}

// RAR 5's own packing, taken from a real archive's first file (a table of
// numbers, 4096 bytes packed to 377), unpacked as that file is: a packed
// comment is packed the same way.
TEST(RarComment, ARar5CommentPackedByRarIsUnpacked) {
    Rar5File file = FirstFile(ReadWhole(Fixture("rar5_multiple_files_solid.rar")));
    ASSERT_EQ(file.size, 4096u);
    // Bits 7 to 9 of the compression information hold the method; nonzero means the data are
    // really packed, not stored.
    ASSERT_NE((file.compression >> 7) & 7, 0u);
    std::optional<RarComment> comment = FindRarComment(Rar5WithComment(file.packed, file.size, file.compression));
    ASSERT_TRUE(comment);
    EXPECT_TRUE(comment->utf8);
    ASSERT_EQ(comment->text.size(), 4096u);
    EXPECT_EQ(comment->text.substr(0, 16), std::string("\0\0\0\0\0\0\0\0\x02\0\0\0\x06\0\0\0", 16));
}

TEST(RarComment, Rar5TextIsUtf8AndAnyLetterTheCodePageLacksMeansNone) {
    WesternCodePages western(850);
    // The literal is split because C is a hex digit and would otherwise join the escape before it.
    // The 8 bytes are a 3-byte byte order mark and five bytes of text, and the mark is dropped.
    EXPECT_EQ(CommentText(Rar5WithComment("\xef\xbb\xbf" "Caf\xc3\xa9", 8, 0)), "Caf\xe9");
    // Here the split keeps d out of the escape before it.
    EXPECT_EQ(CommentText(Rar5WithComment("\xc5\x81\xc3\xb3" "d\xc5\xba", 7, 0)), std::nullopt);
}

TEST(RarComment, ArchivesWithoutOneHaveNone) {
    for (const char* name : {"rar.rar", "rar5_stored.rar", "rar_encryption_header.rar", "rar5_encrypted.rar",
                             "7z-lzma2.7z", "py-three.zip"})
        EXPECT_EQ(FindRarComment(ReadWhole(Fixture(name))), std::nullopt) << name;
}

// Every archive cut short anywhere, and every byte of its headers changed,
// reads safely (the sanitizers watch) and finds no comment beyond its bytes.
TEST(RarComment, AnyBytesAreSafe) {
    const std::string info = "Car=Falcon GT";
    for (const std::string& archive : {Rar4WithStoredComment(info), Rar5WithComment(info, info.size(), 0),
                                       ReadWhole(Fixture("rar_subblock.rar"))}) {
        // Cut results go unchecked; these calls only have to return.
        for (std::size_t length = 0; length < archive.size(); ++length) FindRarComment(archive.substr(0, length));
        for (std::size_t at = 0; at < 80 && at < archive.size(); ++at)
            for (int value : {0x00, 0x7f, 0x80, 0xff}) {
                std::string changed = archive;
                changed[at] = static_cast<char>(value);
                std::optional<RarComment> comment = FindRarComment(changed);
                if (comment) {
                    EXPECT_LE(comment->text.size(), archive.size()) << at;
                }
            }
    }
}

}  // namespace
