// The structure reader on its own, with archives in memory.
#include <gtest/gtest.h>

#include "ArchiveTestFiles.h"
#include "archive/ZipArchive.h"

namespace {

std::string Bytes(const std::string& fixture) { return ReadWhole(Fixture(fixture)); }

// Clears problem first, so the check below sees only this call's report: a read must fail exactly
// when it reports a problem.
ZipDirectory Read(const std::string& bytes, std::string& problem) {
    MemorySource source(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ZipDirectory directory;
    problem.clear();
    bool read = ReadZipDirectory(source, directory, problem);
    EXPECT_EQ(read, problem.empty());
    return directory;
}

TEST(ZipArchive, ReadsCommentsZip64AndPrefixedArchives) {
    std::string problem;
    ZipDirectory comment = Read(Bytes("zip-comment.zip"), problem);
    EXPECT_EQ(comment.comment, "A comment\r\nover two lines");
    EXPECT_EQ(comment.entries.size(), 6u);
    ZipDirectory piped = Read(Bytes("zip-piped.zip"), problem);
    ASSERT_EQ(piped.entries.size(), 1u);
    // The size is known from the directory even though the entry also carries a data descriptor.
    EXPECT_EQ(piped.entries[0].size, 20000u);
    EXPECT_TRUE(piped.entries[0].HasDataDescriptor());
    std::string prefixed = Bytes("py-prefixed.zip");
    ZipDirectory shifted = Read(prefixed, problem);
    ASSERT_EQ(shifted.entries.size(), 3u);
    // The offset counts the prefix in, so the layout check below, run on the whole prefixed bytes,
    // finds each entry where it sits.
    EXPECT_EQ(shifted.entries[0].localHeaderOffset, 4096u);
    MemorySource source(reinterpret_cast<const uint8_t*>(prefixed.data()), prefixed.size());
    for (const EntryLayout& layout : CheckEntryLayout(source, shifted)) EXPECT_EQ(layout.problem, "");
}

TEST(ZipArchive, ADigitalSignatureMayCloseTheCentralDirectory) {
    std::string problem;
    ZipDirectory directory = Read(Bytes("signed-directory.zip"), problem);
    EXPECT_EQ(problem, "");
    ASSERT_EQ(directory.entries.size(), 1u);
    EXPECT_EQ(directory.entries[0].name, "a.txt");
}

// The fixture ends with its comment, so every cut loses (part of) its end
// record: each must be refused, and the layout check must still be safe.
TEST(ZipArchive, EveryCutOfAnArchiveIsRefused) {
    std::string whole = Bytes("zip-comment.zip");
    ASSERT_FALSE(whole.empty());
    // Lengths run to one short of the whole file, so every row is a real cut.
    for (size_t length = 0; length < whole.size(); ++length) {
        std::string problem;
        std::string cut = whole.substr(0, length);
        ZipDirectory directory = Read(cut, problem);
        EXPECT_NE(problem, "") << "a cut at " << length << " of " << whole.size() << " bytes was read";
        MemorySource source(reinterpret_cast<const uint8_t*>(cut.data()), cut.size());
        // The directory from a refused read still goes to the layout check, whose result is
        // ignored.
        CheckEntryLayout(source, directory);
    }
}

TEST(ZipArchive, MethodNamesFollowInfoZip) {
    ZipEntry entry;
    // Deflate's letter follows flag bits 1 and 2: none gives N, 2 gives X, 4 gives F, and both
    // give S. An unknown method shows its number in three digits, as 77 becomes 077.
    const struct {
        uint16_t method, flags;
        const char* name;
    } cases[] = {{0, 0, "Stored"}, {8, 0, "Defl:N"}, {8, 2, "Defl:X"}, {8, 4, "Defl:F"}, {8, 6, "Defl:S"},
                 {12, 0, "BZip2"}, {14, 0, "LZMA"}, {77, 0, "Unk:077"}};
    for (const auto& c : cases) {
        entry.method = c.method;
        entry.flags = c.flags;
        EXPECT_EQ(MethodName(entry), c.name);
    }
}

}  // namespace
