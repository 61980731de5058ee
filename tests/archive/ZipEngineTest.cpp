// The built-in engine through its single-entry interface, on archives made by
// real archivers and on hand-built malicious ones.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "ArchiveTestFiles.h"
#include "archive/ZipEngine.h"

using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

// One row of a listing as the message slot hands it over; in these tests mark is E for an
// encrypted entry and a space otherwise.
struct Listed {
    uint32_t size, factor, month, day, year, hour, minute;
    std::string path, method;
    uint32_t crc;
    char mark;
};

// What the engine said through its slots, and how the slots answer.
struct Slots {
    std::vector<std::string> printed;
    std::vector<std::string> serviced;
    std::vector<Listed> listed;
    std::vector<std::string> replaceAsked;
    // The replace slot refuses until a test sets kReplaceYes.
    int32_t replaceAnswer = kReplaceNo;
    int passwordAsked = 0;
    std::deque<std::string> passwords;  // answers in turn; none left refuses
    std::string cancelAt;               // the service slot stops at this entry

    // True when any printed line holds part, whether it is a problem or not.
    bool Printed(const std::string& part) const {
        for (const std::string& line : printed)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    // Printed as a problem, which the extractor hands on to its owner.
    bool ProblemPrinted(const std::string& part) const {
        // The same search, limited to lines that IsProblemMessage accepts, so ordinary progress
        // lines holding the text do not count.
        for (const std::string& line : printed)
            if (line.find(part) != std::string::npos && IsProblemMessage(line)) return true;
        return false;
    }
    // Every problem line in print order, for tests that count the lines or compare them whole.
    std::vector<std::string> Problems() const {
        std::vector<std::string> problems;
        for (const std::string& line : printed)
            if (IsProblemMessage(line)) problems.push_back(line);
        return problems;
    }
};

// The slots are plain functions with no context argument, so they reach the running test's Slots
// through this pointer, which the Engine fixture sets and clears.
Slots* gSlots = nullptr;

int32_t UNZIP_API Print(char* text, uint32_t count) {
    // The text is taken by its count, not up to a terminator.
    gSlots->printed.emplace_back(text, count);
    return 0;
}
int32_t UNZIP_API Replace(char* name, uint32_t) {
    gSlots->replaceAsked.emplace_back(name);
    return gSlots->replaceAnswer;
}
// Answers one queued password per call. With none left it returns 1, which the engine takes as a
// refusal, as the no-password test shows.
int32_t UNZIP_API Password(char* buffer, int32_t size, const char*, const char*) {
    ++gSlots->passwordAsked;
    if (gSlots->passwords.empty()) return 1;
    std::string given = gSlots->passwords.front();
    gSlots->passwords.pop_front();
    // snprintf cuts an answer longer than the buffer and always terminates it.
    snprintf(buffer, static_cast<size_t>(size), "%s", given.c_str());
    return 0;
}
// The first number and the char argument are not recorded.
void UNZIP_API Message(uint32_t, uint32_t size, uint32_t factor, uint32_t month, uint32_t day, uint32_t year,
                       uint32_t hour, uint32_t minute, char, const char* path, const char* method, uint32_t crc,
                       char mark) {
    gSlots->listed.push_back({size, factor, month, day, year, hour, minute, path, method, crc, mark});
}
int32_t UNZIP_API Service(const char* name, uint32_t count) {
    // The count must cover the name and its terminator.
    EXPECT_GE(count, std::string(name).size() + 1);
    gSlots->serviced.emplace_back(name);
    // Returning 1 at cancelAt stops the extraction before that entry is written.
    return gSlots->cancelAt == name ? 1 : 0;
}

// Gives each test its own slots and scratch folder. The flags, slots and folder carry over from
// one run to the next within a test, and several tests rely on that.
class Engine : public testing::Test {
protected:
    Engine() { gSlots = &slots; }
    ~Engine() override { gSlots = nullptr; }

    // Runs a fixture archive into the scratch extraction folder with the current flags and every
    // slot set. zip and folder stay alive for the call, because options hold only their pointers.
    int32_t Run(const std::string& archive, std::vector<std::string> includes = {}) {
        std::string zip = Fixture(archive), folder = scratch->Out();
        UnzipOptions options;
        options.flags = flags;
        options.zipFile = zip.c_str();
        options.extractFolder = folder.c_str();
        UnzipCallbacks callbacks;
        callbacks.print = Print;
        callbacks.replace = Replace;
        callbacks.password = Password;
        callbacks.message = Message;
        callbacks.service = Service;
        // The name list has kUnzipNameSlots entries, so at most one fewer include names fit. An
        // empty name is appended after them, and the count passed leaves it out.
        std::vector<char*> list(kUnzipNameSlots, nullptr);
        includes.emplace_back();
        // includes is a local copy, so these pointers stay valid until the call returns.
        for (size_t i = 0; i < includes.size(); ++i) list[i] = includes[i].data();
        return Wiz_SingleEntryUnzip(static_cast<int32_t>(includes.size() - 1), list.data(), 0, nullptr, &options,
                                    &callbacks);
    }
    // A new extraction folder and fresh slots, for the next case of a table.
    void Afresh() {
        // Flags are kept, so tests that change them between rows set them back themselves.
        scratch = std::make_unique<ScratchFolder>();
        slots = Slots();
    }
    // Paths are relative to the extraction folder with / as separator; the expected lists are
    // written in byte order of their paths.
    std::vector<std::string> Extracted() const { return FilesUnder(scratch->Out()); }
    // Nothing may land beside the extraction folder, whatever the archive says.
    void ExpectNothingOutside() const {
        // Paths are relative to the scratch root, so each must begin with the extraction folder's
        // name.
        for (const std::string& file : FilesUnder(scratch->Root())) EXPECT_EQ(file.rfind("out/", 0), 0u) << file;
    }

    std::unique_ptr<ScratchFolder> scratch = std::make_unique<ScratchFolder>();
    Slots slots;
    // Each test starts with existing files overwritten without asking; the replace test turns this
    // off.
    UnzipFlags flags = [] {
        UnzipFlags addCar;
        addCar.overwriteExisting = 1;
        return addCar;
    }();
};

const std::vector<std::string> kCar = {"car.ini", "car.viv", "skin.fsh"};

// Every row lands flat, with folders dropped; the streamed archive's one entry is named -.
TEST_F(Engine, ArchivesOfRealArchiversLandFlatInTheFolder) {
    const struct {
        const char* archive;
        std::vector<std::string> files;
    } cases[] = {
        {"zip-folders.zip", {"car.ini", "car.viv", "readme.txt", "skin.fsh"}},
        {"zip-nofolders.zip", {"car.ini", "car.viv", "readme.txt", "skin.fsh"}},
        {"zip-stored.zip", {"car.ini", "car.viv", "readme.txt", "skin.fsh"}},
        {"zip-comment.zip", {"car.ini", "car.viv", "readme.txt", "skin.fsh"}},
        {"zip-streamed.zip", {"-"}},
        {"zip-piped.zip", {"car.viv"}},
        {"py-stored.zip", kCar},
        {"py-deflated.zip", kCar},
        {"py-zip64.zip", kCar},
        {"py-zip64-end.zip", kCar},
        {"py-end-ffff.zip", kCar},
        {"py-descriptor.zip", kCar},
        {"py-prefixed.zip", kCar},
        {"py-comment.zip", kCar},
        {"py-bzip2.zip", kCar},
        {"py-lzma.zip", kCar},
        {"7z-deflate64.zip", kCar},
        {"7z-bzip2.zip", kCar},
        {"7z-lzma.zip", kCar},
        {"zstd-method93.zip", kCar},
        {"xz-method95.zip", kCar},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archive);
        Afresh();
        EXPECT_EQ(Run(c.archive), kUnzipOk);
        EXPECT_EQ(Extracted(), c.files);
        EXPECT_TRUE(slots.Printed("Archive:")) << "a successful extraction prints";
        EXPECT_THAT(slots.Problems(), IsEmpty());
        // The service slot is called once per file written.
        EXPECT_EQ(slots.serviced.size(), c.files.size());
    }
}

// Changed bytes in an entry's packed data refuse that entry alone, whatever
// its method, and leave no part of it behind.
TEST_F(Engine, DamagedDataOfEveryMethodRefuseTheirEntry) {
    // In each damaged fixture only car.ini is refused, so the status is an error, yet the other
    // two entries land.
    for (const char* archive : {"7z-deflate64-damaged.zip", "7z-bzip2-damaged.zip", "7z-lzma-damaged.zip",
                                "zstd-method93-damaged.zip", "xz-method95-damaged.zip"}) {
        SCOPED_TRACE(archive);
        Afresh();
        EXPECT_EQ(Run(archive), kUnzipError);
        ASSERT_EQ(slots.Problems().size(), 1u) << testing::PrintToString(slots.printed);
        EXPECT_THAT(slots.Problems()[0], testing::StartsWith("skipping: car.ini  "));
        EXPECT_THAT(Extracted(), ElementsAre("car.viv", "skin.fsh"));
    }
}

// RAR and 7z archives are read through libarchive under the ZIP archives' rules.
TEST_F(Engine, RarAnd7zArchivesLandFlatInTheFolder) {
    const struct {
        const char* archive;
        std::vector<std::string> files;
    } cases[] = {
        {"rar_subblock.rar", {"test.txt"}},
        {"rar_filter.rar", {"bsdcat.exe"}},
        {"rar5_stored.rar", {"helloworld.txt"}},
        {"rar5_multiple_files_solid.rar", {"test1.bin", "test2.bin", "test3.bin", "test4.bin"}},
        {"7z-lzma2.7z", kCar},
        {"7z-bzip2.7z", kCar},
        {"7z-ppmd.7z", kCar},
        {"7zip_zstd.7z", {"file1", "file2", "file3", "file4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archive);
        Afresh();
        EXPECT_EQ(Run(c.archive), kUnzipOk);
        EXPECT_EQ(Extracted(), c.files);
        EXPECT_THAT(slots.Problems(), IsEmpty());
        EXPECT_EQ(slots.serviced.size(), c.files.size());
    }
    // This reads the last row's output, since the scratch folder is renewed only at the start of
    // each row.
    EXPECT_EQ(ReadWhole(ScratchFolder::Join(scratch->Out(), "file1")).size(), 13u);
}

TEST_F(Engine, Every7zMethodGivesTheSameFilesWithTheirFolders) {
    flags.useFolderNames = 1;
    std::vector<std::string> first;
    for (const char* archive : {"7z-lzma2.7z", "7z-bzip2.7z", "7z-ppmd.7z"}) {
        SCOPED_TRACE(archive);
        Afresh();
        ASSERT_EQ(Run(archive), kUnzipOk);
        ASSERT_THAT(Extracted(), ElementsAre("MyCar/car.ini", "MyCar/car.viv", "MyCar/skin.fsh"));
        std::vector<std::string> contents;
        for (const std::string& file : Extracted()) contents.push_back(ReadWhole(ScratchFolder::Join(scratch->Out(), file)));
        // The first archive's contents become the reference that the other two must match byte for
        // byte.
        if (first.empty()) first = contents;
        EXPECT_EQ(contents, first);
    }
}

TEST_F(Engine, ListingARarArchiveGivesItsEntries) {
    flags.listOnly = 1;
    EXPECT_EQ(Run("rar5_multiple_files_solid.rar"), kUnzipOk);
    ASSERT_EQ(slots.listed.size(), 4u);
    EXPECT_EQ(slots.listed[0].path, "test1.bin");
    EXPECT_EQ(slots.listed[0].size, 4096u);
    EXPECT_EQ(slots.listed[0].method, "RAR5");
    EXPECT_EQ(slots.listed[0].mark, ' ');
    EXPECT_GE(slots.listed[0].year, 1980u);
}

// What libarchive cannot or must not do refuses the entry, or the archive,
// with a message, and nothing of it is written.
TEST_F(Engine, RarAnd7zEntriesThatCannotBeWrittenAreRefused) {
    // Links are refused with a bad-error status. Encrypted entries are refused as unsupported
    // while the other entries land. Archives whose headers or names cannot be read, or that are
    // cut short, count as no archive at all.
    const struct {
        const char* archive;
        int32_t status;
        const char* message;
        std::vector<std::string> written;
    } cases[] = {
        {"rar.rar", kUnzipBadError, "skipping: testlink  refused: it is a link, not a file", {"test.txt"}},
        {"rar5_hardlink.rar", kUnzipBadError, "skipping: hardlink.txt  refused: it is a link, not a file",
         {"file.txt"}},
        {"rar5_encrypted.rar", kUnzipUnsupported, "skipping: b.txt  its encryption is not supported (passwords open ZIP archives only)",
         {"a.txt", "c.txt"}},
        {"rar_encryption_data.rar", kUnzipUnsupported, "skipping: foo.txt  its encryption is not supported (passwords open ZIP archives only)", {}},
        {"rar_encryption_header.rar", kUnzipNoZip, "cannot read", {}},
        {"7z-password.7z", kUnzipUnsupported, "skipping: MyCar/car.ini  its encryption is not supported (passwords open ZIP archives only)", {}},
        {"7z-hidden-names.7z", kUnzipNoZip, "cannot read", {}},
        {"7z-truncated.7z", kUnzipNoZip, "cannot read", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archive);
        Afresh();
        EXPECT_EQ(Run(c.archive), c.status);
        EXPECT_TRUE(slots.ProblemPrinted(c.message)) << testing::PrintToString(slots.printed);
        EXPECT_EQ(Extracted(), c.written);
        ExpectNothingOutside();
    }
}

TEST_F(Engine, FolderNamesAreKeptWhenAskedFor) {
    flags.useFolderNames = 1;
    EXPECT_EQ(Run("zip-folders.zip"), kUnzipOk);
    EXPECT_THAT(Extracted(), ElementsAre("MyCar/car.ini", "MyCar/car.viv", "MyCar/docs/readme.txt", "MyCar/skin.fsh"));
    EXPECT_EQ(ReadWhole(ScratchFolder::Join(scratch->Out(), "MyCar/docs/readme.txt")), "Read me.\r\n");
}

TEST_F(Engine, FolderEntriesAreMadeOnlyWhenFolderNamesAreUsed) {
    flags.useFolderNames = 1;
    EXPECT_EQ(Run("zip-empty-folder.zip"), kUnzipOk);
    EXPECT_THAT(FoldersUnder(scratch->Out()), ElementsAre("MyCar", "MyCar/docs", "MyCar/empty"));
    EXPECT_TRUE(slots.Printed("   creating: MyCar/empty/"));
    EXPECT_THAT(Extracted(), ElementsAre("MyCar/car.ini", "MyCar/docs/readme.txt"));

    Afresh();
    // Afresh keeps the flags, so folder names are turned off here by hand.
    flags.useFolderNames = 0;
    EXPECT_EQ(Run("zip-empty-folder.zip"), kUnzipOk);
    EXPECT_THAT(FoldersUnder(scratch->Out()), IsEmpty());
    EXPECT_FALSE(slots.Printed("creating:"));
    EXPECT_THAT(Extracted(), ElementsAre("car.ini", "readme.txt"));
}

// Folder names that could not be made are thrown away without them, so they
// do not refuse the files: bsdtar's "./", a folder name ending with a space
// (7-Zip), a folder named like a device. With folder names, they are refused.
TEST_F(Engine, FolderNamesThatAreThrownAwayAreNotChecked) {
    const struct {
        const char* archive;
        std::vector<std::string> files;
        const char* refusedWithFolderNames;
    } cases[] = {
        {"bsdtar-dot.zip", {"car.bin", "skin.fsh"}, "skipping: ./car.bin  refused: a part of it ends with a dot"},
        {"7z-odd-folders.zip", {"car.fsh", "readme.txt"}, "skipping: aux/readme.txt  refused: it names a device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archive);
        Afresh();
        // Without folder names every entry lands by its file name alone, and no problem is
        // printed.
        EXPECT_EQ(Run(c.archive), kUnzipOk);
        EXPECT_EQ(Extracted(), c.files);
        EXPECT_THAT(slots.Problems(), IsEmpty());

        Afresh();
        flags.useFolderNames = 1;
        // Every entry of these two fixtures sits under such a folder, so with folder names none is
        // written and the run ends with a warning.
        EXPECT_EQ(Run(c.archive), kUnzipWarning);
        EXPECT_TRUE(slots.ProblemPrinted(c.refusedWithFolderNames)) << testing::PrintToString(slots.printed);
        EXPECT_THAT(FilesUnder(scratch->Root()), IsEmpty());
        // Afresh keeps the flags, so the next row is set to start without folder names again.
        flags.useFolderNames = 0;
    }
}

TEST_F(Engine, ListingReportsEveryEntryThroughTheMessageSlot) {
    flags.listOnly = 1;
    EXPECT_EQ(Run("py-three.zip"), kUnzipOk);
    ASSERT_EQ(slots.listed.size(), 3u);
    const Listed& b = slots.listed[1];
    EXPECT_EQ(b.path, "sub/b.txt");
    EXPECT_EQ(b.size, 2u);
    EXPECT_EQ(std::vector<uint32_t>({b.year, b.month, b.day, b.hour, b.minute}),
              std::vector<uint32_t>({2002, 7, 14, 9, 30}));
    EXPECT_EQ(b.method, "Defl:N");
    EXPECT_EQ(b.crc, 0xB5AE1BAEu);  // crc32("bb")
    EXPECT_EQ(b.mark, ' ');
    // Listing reports only through the message slot: nothing is printed and nothing is written.
    EXPECT_THAT(slots.printed, IsEmpty());
    EXPECT_THAT(Extracted(), IsEmpty());
}

TEST_F(Engine, ListingMarksEncryptedEntriesAndShowsFolders) {
    flags.listOnly = 1;
    EXPECT_EQ(Run("zip-password.zip"), kUnzipOk);
    std::string marks;
    for (const Listed& entry : slots.listed) marks += entry.mark;
    // The two encrypted entries are marked E, and readme.txt gets a space.
    EXPECT_EQ(marks, "EE ");
    // Listing never asks for a password.
    EXPECT_EQ(slots.passwordAsked, 0);
    // The slots are reset without a new folder, which listing leaves empty anyway.
    slots = Slots();
    EXPECT_EQ(Run("py-folder.zip"), kUnzipOk);
    ASSERT_EQ(slots.listed.size(), 2u);
    // A folder entry is listed with its trailing slash.
    EXPECT_EQ(slots.listed[0].path, "docs/");
    EXPECT_EQ(slots.listed[1].method, "Defl:N");
}

// A caller learns before extracting which entries no extraction could unpack.
TEST_F(Engine, ListingTellsTheEntriesThatCannotBeUnpacked) {
    // aes.zip's expected result depends on the platform, since its AES entry is opened only on
    // Windows.
    const struct {
        const char* archive;
        int32_t status;
        std::vector<std::string> problems;
    } cases[] = {
        {"7z-ppmd.zip", kUnzipUnsupported,
         {"skipping: car.ini  unsupported compression method 98 (PPMd)",
          "skipping: car.viv  unsupported compression method 98 (PPMd)"}},
        {"aes-strength4.zip", kUnzipUnsupported, {"skipping: aes.txt  its AES encryption is not supported"}},
#if defined(_WIN32)
        {"aes.zip", kUnzipOk, {}},
#else
        {"aes.zip", kUnzipUnsupported, {"skipping: aes.txt  its AES encryption is not supported"}},
#endif
        {"7z-lzma.zip", kUnzipOk, {}},
        {"zip-password.zip", kUnzipOk, {}},
    };
    // Set once before the loop, since Afresh keeps the flags.
    flags.listOnly = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archive);
        Afresh();
        EXPECT_EQ(Run(c.archive), c.status);
        EXPECT_EQ(slots.Problems(), c.problems);
        EXPECT_EQ(slots.passwordAsked, 0);
        EXPECT_THAT(FilesUnder(scratch->Root()), IsEmpty());
    }
}

TEST_F(Engine, IncludeListPicksEntriesAndReportsNamesNotFound) {
    // Include names are whole archive paths; sub/c.txt still lands flat as c.txt.
    EXPECT_EQ(Run("py-three.zip", {"sub/c.txt", "a.txt"}), kUnzipOk);
    EXPECT_THAT(Extracted(), ElementsAre("a.txt", "c.txt"));
    EXPECT_EQ(Run("py-three.zip", {"SUB\\B.TXT"}), kUnzipOk) << "letter case ignored unless asked, either slash";
    flags.caseSensitive = 1;
    // With letter case counted the name matches nothing, and both the status and a problem line
    // say so.
    EXPECT_EQ(Run("py-three.zip", {"SUB/B.TXT"}), kUnzipNotFound);
    EXPECT_TRUE(slots.ProblemPrinted("filename not matched: SUB/B.TXT"));
}

TEST_F(Engine, ExistingFilesAreReplacedOnlyWhenTheReplaceSlotSaysSo) {
    flags.overwriteExisting = 0;
    // a.txt does not exist yet, so the replace slot is not asked on this run.
    ASSERT_EQ(Run("py-three.zip", {"a.txt"}), kUnzipOk);
    std::string target = ScratchFolder::Join(scratch->Out(), "a.txt");
    WriteWhole(target, "mine");
    // The slot is asked with the full path of the file that exists.
    EXPECT_EQ(Run("py-three.zip", {"a.txt"}), kUnzipOk);
    EXPECT_THAT(slots.replaceAsked, ElementsAre(target));
    EXPECT_EQ(ReadWhole(target), "mine") << "the response starts at no";
    slots.replaceAnswer = kReplaceYes;
    EXPECT_EQ(Run("py-three.zip", {"a.txt"}), kUnzipOk);
    EXPECT_EQ(ReadWhole(target), "a");
    flags.overwriteExisting = 1;
    WriteWhole(target, "mine");
    EXPECT_EQ(Run("py-three.zip", {"a.txt"}), kUnzipOk);
    // The count stays at 2, from the two runs before: with overwriting on, the slot is not asked.
    EXPECT_EQ(slots.replaceAsked.size(), 2u);
    EXPECT_EQ(ReadWhole(target), "a");
}

TEST_F(Engine, AFailedEntryLeavesTheFileItWouldHaveReplacedAlone) {
    ASSERT_EQ(Run("py-three.zip", {"a.txt"}), kUnzipOk);
    const struct {
        const char *archive, *entry;
    } cases[] = {{"bad-crc.zip", "crc.txt"}, {"truncated-entry.zip", "cut.txt"}, {"too-long.zip", "long.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archive);
        std::string target = ScratchFolder::Join(scratch->Out(), c.entry);
        WriteWhole(target, "mine");
        EXPECT_EQ(Run(c.archive), kUnzipError);
        EXPECT_EQ(ReadWhole(target), "mine");
    }
    // Besides a.txt only the three hand-written files exist, so no failed run left a partial file
    // beside them.
    EXPECT_THAT(Extracted(), ElementsAre("a.txt", "crc.txt", "cut.txt", "long.txt")) << "no partial file";
}

TEST_F(Engine, TestingChecksEveryEntryAndWritesNothing) {
    flags.testZip = 1;
    EXPECT_EQ(Run("zip-folders.zip"), kUnzipOk);
    EXPECT_TRUE(slots.Printed("testing: MyCar/car.viv   OK"));
    EXPECT_THAT(FilesUnder(scratch->Root()), IsEmpty());
    // A bad CRC fails a test run just as it fails an extraction.
    EXPECT_EQ(Run("bad-crc.zip"), kUnzipError);
}

TEST_F(Engine, TraditionalEncryptionOpensWithThePasswordGivenOnce) {
    slots.passwords = {"secret"};
    EXPECT_EQ(Run("zip-password.zip"), kUnzipOk);
    EXPECT_EQ(slots.passwordAsked, 1) << "the good password serves the next entry too";
    EXPECT_THAT(Extracted(), ElementsAre("car.ini", "car.viv", "readme.txt"));
}

TEST_F(Engine, RefusedOrWrongPasswordsSkipTheEncryptedEntries) {
    EXPECT_EQ(Run("zip-password.zip"), kUnzipBadPassword);
    // A refusal ends an entry's tries at once: two encrypted entries, two asks.
    EXPECT_EQ(slots.passwordAsked, 2);
    EXPECT_THAT(Extracted(), ElementsAre("readme.txt"));
    EXPECT_TRUE(slots.ProblemPrinted("skipping: MyCar/car.ini  no password was given"));

    Afresh();
    // Each entry gets three tries. wrong, worse and bad all fail car.ini, which is skipped, and
    // secret then opens car.viv.
    slots.passwords = {"wrong", "worse", "bad", "secret"};
    EXPECT_EQ(Run("zip-password.zip"), kUnzipBadPassword);
    EXPECT_TRUE(slots.ProblemPrinted("skipping: MyCar/car.ini  incorrect password"));
    EXPECT_THAT(Extracted(), ElementsAre("car.viv", "readme.txt")) << "the fourth answer opens the second entry";
}

// The fixture is remade until "lucky" gets past car.ini's one-byte check.
TEST_F(Engine, AWrongPasswordPastTheCheckByteIsNamedAsAPossibleCause) {
    slots.passwords = {"lucky"};
    // The password passes the check, so it is not asked again, and the damaged result is reported
    // as an error rather than a bad password.
    EXPECT_EQ(Run("zip-password-lucky.zip"), kUnzipError);
    EXPECT_EQ(slots.passwordAsked, 1);
    EXPECT_TRUE(slots.ProblemPrinted(", or the password is incorrect")) << testing::PrintToString(slots.printed);
    EXPECT_THAT(Extracted(), IsEmpty());
}

const std::vector<std::string> kEncryptedCar = {"car.ini", "car.viv", "skin.fsh", "tiny.txt"};

#if defined(_WIN32)
// WinZip AES through Windows' own cryptography: every key size as 7-Zip writes
// it (AE-2), and AE-1, whose CRC is checked too.
TEST_F(Engine, AesEntriesOpenWithTheirPasswordAskedOnce) {
    for (const char* archive : {"7z-aes128.zip", "7z-aes192.zip", "7z-aes256.zip", "7z-aes256-ae1.zip",
                                "7z-zipcrypto.zip"}) {
        SCOPED_TRACE(archive);
        Afresh();
        slots.passwords = {"secret"};
        EXPECT_EQ(Run(archive), kUnzipOk) << testing::PrintToString(slots.printed);
        // One ask per archive: the good password serves all its entries.
        EXPECT_EQ(slots.passwordAsked, 1);
        ASSERT_EQ(Extracted(), kEncryptedCar);
        EXPECT_EQ(ReadWhole(ScratchFolder::Join(scratch->Out(), "tiny.txt")), "tiny");
        EXPECT_EQ(ReadWhole(ScratchFolder::Join(scratch->Out(), "car.ini")).substr(0, 14), "key0=value 0\r\n");
    }
}

TEST_F(Engine, AesRefusesWrongPasswordsAndDataThatFailTheirAuthenticationCode) {
    slots.passwords = {"wrong", "worse", "bad"};
    // The three wrong answers are spent, and with the queue empty every later ask is refused, so
    // nothing lands.
    EXPECT_EQ(Run("7z-aes256.zip"), kUnzipBadPassword);
    EXPECT_TRUE(slots.ProblemPrinted("skipping: car.ini  incorrect password"));
    EXPECT_THAT(Extracted(), IsEmpty());

    Afresh();
    slots.passwords = {"secret"};
    // The password is right; only tiny.txt fails its authentication code, and the other three
    // files land.
    EXPECT_EQ(Run("7z-aes256-damaged.zip"), kUnzipError);
    EXPECT_THAT(slots.Problems(),
                ElementsAre("skipping: tiny.txt  refused: its authentication code does not match: the password is "
                            "incorrect or its data are damaged"));
    EXPECT_THAT(Extracted(), ElementsAre("car.ini", "car.viv", "skin.fsh"));

    // Bytes that are no AES data at all fail the password's check.
    Afresh();
    slots.passwords = {"secret"};
    // The run ends as a bad password, not as damaged data.
    EXPECT_EQ(Run("aes.zip"), kUnzipBadPassword);
    EXPECT_THAT(Extracted(), IsEmpty());
}
#else
// The native build has no system cryptography: AES entries are refused unasked.
TEST_F(Engine, AesEntriesAreRefusedWithoutTheSystemsCryptography) {
    for (const char* archive : {"aes.zip", "7z-aes256.zip"}) {
        SCOPED_TRACE(archive);
        Afresh();
        slots.passwords = {"secret"};
        EXPECT_EQ(Run(archive), kUnzipUnsupported);
        EXPECT_EQ(slots.passwordAsked, 0);
        EXPECT_TRUE(slots.ProblemPrinted("its AES encryption is not supported"));
        EXPECT_THAT(Extracted(), IsEmpty());
    }
    Afresh();
    slots.passwords = {"secret"};
    // Traditional encryption still opens without system cryptography.
    EXPECT_EQ(Run("7z-zipcrypto.zip"), kUnzipOk);
    EXPECT_EQ(Extracted(), kEncryptedCar);
}
#endif

TEST_F(Engine, TheServiceSlotCanStopTheExtraction) {
    slots.cancelAt = "sub/b.txt";
    EXPECT_EQ(Run("py-three.zip"), kUnzipCancelled);
    EXPECT_THAT(Extracted(), ElementsAre("a.txt"));
    // The slot is called for b.txt before it is written; returning 1 there leaves b.txt unwritten
    // and c.txt never reached.
    EXPECT_THAT(slots.serviced, ElementsAre("a.txt", "sub/b.txt"));
}

TEST_F(Engine, QuietLevelsStillPrintProblems) {
    flags.messageLevel = 1;
    EXPECT_EQ(Run("py-three.zip"), kUnzipOk);
    EXPECT_THAT(slots.printed, IsEmpty());
    EXPECT_EQ(Run("bad-crc.zip"), kUnzipError);
    // The slots were not reset, and the first run printed nothing, so this one line is the second
    // run's problem.
    EXPECT_EQ(slots.printed.size(), 1u);
}

TEST_F(Engine, SameFileNameFromTwoFoldersEndsAsTheLastOne) {
    EXPECT_EQ(Run("py-same-name.zip"), kUnzipOk);
    EXPECT_THAT(Extracted(), ElementsAre("car.ini"));
    // Both entries land flat as car.ini, and with overwriting on, the later entry's content stays.
    EXPECT_EQ(ReadWhole(ScratchFolder::Join(scratch->Out(), "car.ini")), "second");
}

// Every malicious archive: refused with a printed message, nonzero status,
// no partial file, nothing outside the folder (with folder names on or off).
TEST_F(Engine, MaliciousArchivesAreRefusedWithAMessage) {
    const struct {
        const char* archive;
        int32_t status;
        const char* message;
        std::vector<std::string> written;
    } cases[] = {
        {"overlap.zip", kUnzipBadError, "overlap another entry", {}},
        {"overlap-bomb.zip", kUnzipBadError, "overlap another entry", {}},
        {"local-name.zip", kUnzipBadError, "local header names another file", {}},
        {"local-crc.zip", kUnzipBadError, "local header disagrees", {}},
        {"into-directory.zip", kUnzipBadError, "run into the central directory", {}},
        {"truncated-entry.zip", kUnzipError, "cut short", {}},
        {"bad-crc.zip", kUnzipError, "bad CRC", {}},
        {"too-long.zip", kUnzipError, "run past its declared size", {}},
        {"method14.zip", kUnzipError, "lzma.txt  refused: its compressed data are damaged", {"data.txt"}},
        {"7z-ppmd.zip", kUnzipUnsupported, "unsupported compression method 98 (PPMd)", {"skin.fsh"}},
        {"declared-huge.zip", kUnzipDisk, "more than the 1024 MB", {}},
        {"truncated-archive.zip", kUnzipNoZip, "no end record", {}},
        {"not-a-zip.zip", kUnzipNoZip, "no end record", {}},
        {"empty.zip", kUnzipWarning, "holds no files", {}},
        {"short-count.zip", kUnzipNoZip, "its end record counts 2 entries, but its central directory holds 3", {}},
        {"long-count.zip", kUnzipNoZip, "its end record counts 4 entries, but its central directory holds 3", {}},
        {"directory-size.zip", kUnzipNoZip, "gives its central directory 63 bytes, but its last entry ends after 51",
         {}},
        {"end-ffff-alone.zip", kUnzipNoZip, "split over several volumes", {}},
        {"end64-disagrees.zip", kUnzipNoZip, "its end record and its ZIP64 end record disagree", {}},
        {"missing.zip", kUnzipNoZip, "cannot open the archive", {}},
    };
    // The whole table runs twice, with folder names off and on, and every row must give the same
    // result both ways.
    for (int useFolderNames : {0, 1}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.archive) + (useFolderNames ? " with folder names" : ""));
            Afresh();
            flags.useFolderNames = useFolderNames;
            EXPECT_EQ(Run(c.archive), c.status);
            EXPECT_TRUE(slots.ProblemPrinted(c.message)) << testing::PrintToString(slots.printed);
            EXPECT_EQ(Extracted(), c.written);
            ExpectNothingOutside();
        }
    }
}

// With folder names every part is written, so every bad name is refused; without,
// the file name alone is written, and only names whose file name is bad are.
TEST_F(Engine, EveryBadNameIsRefusedOnItsOwnLine) {
    // Without folder names, names that are bad only in a folder part, such as ../evil.txt, land by
    // their file name.
    const struct {
        int useFolderNames;
        int refused;
        std::vector<std::string> written;
    } cases[] = {
        {1, 29, {"good.txt"}},
        {0, 19, {"absolute.txt", "b.txt", "drive.txt", "evil.txt", "good.txt", "unc.txt", "x.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.useFolderNames ? "with folder names" : "without folder names");
        Afresh();
        flags.useFolderNames = c.useFolderNames;
        EXPECT_EQ(Run("bad-names.zip"), kUnzipWarning);
        EXPECT_EQ(slots.Problems().size(), static_cast<size_t>(c.refused)) << testing::PrintToString(slots.printed);
        for (const std::string& problem : slots.Problems()) EXPECT_THAT(problem, HasSubstr("  refused: "));
        EXPECT_EQ(Extracted(), c.written);
        ExpectNothingOutside();
        EXPECT_TRUE(slots.ProblemPrinted("skipping: nul?byte.txt  refused: it holds a NUL character"));
        EXPECT_TRUE(slots.ProblemPrinted("skipping: AUX .txt  refused: it names a device"));
        EXPECT_TRUE(slots.ProblemPrinted("skipping: file.txt:stream  refused: it holds a ':'"));
    }
    // This checks the last row's output, which ran without folder names: there the colon is the
    // reason, while with folder names the same name is refused for its drive letter.
    EXPECT_TRUE(slots.ProblemPrinted("skipping: C:drive.txt  refused: it holds a ':'"));
    flags.useFolderNames = 1;
    Afresh();
    EXPECT_EQ(Run("bad-names.zip"), kUnzipWarning);
    EXPECT_TRUE(slots.ProblemPrinted("skipping: ../evil.txt  refused: it climbs out"));
    EXPECT_TRUE(slots.ProblemPrinted("skipping: C:drive.txt  refused: it starts with a drive letter"));
}

// Names are read in UTF-8 or the OEM code page as their writer marked them and
// land in the ANSI code page (1252 here, with OEM 437). Files are looked at by
// their ANSI names, as the program sees them.
TEST_F(Engine, NamesLandInTheAnsiCodePage) {
    WesternCodePages western(437);
    // The literal is split because a is a hex digit and would otherwise join the escape before it.
    const std::string leame = "L\xE9" "ame.txt", citroen = "Citro\xEBn.tex";
    const struct {
        const char* archive;
        std::vector<std::pair<std::string, std::string>> files;  // name, content
    } cases[] = {
        {"py-utf8-names.zip", {{leame, "Lee me.\r\n"}, {citroen, "texture"}, {"car.ini", "car"}}},
        {"7z-utf8-names.zip", {{leame, "Lee me.\r\n"}, {citroen, "texture"}, {"car.ini", "car"}}},
        {"oem-names.zip", {{leame, "Lee me.\r\n"}, {citroen, "texture"}, {"car.ini", "car"}}},
        {"py-unicode-path.zip", {{leame, "unicode"}, {"renamed.txt", "unicode"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archive);
        Afresh();
        EXPECT_EQ(Run(c.archive), kUnzipOk) << testing::PrintToString(slots.printed);
        EXPECT_EQ(Extracted().size(), c.files.size());
        for (const auto& [name, content] : c.files)
            EXPECT_EQ(ReadWhole(ScratchFolder::Join(scratch->Out(), name)), content) << name;
        // The service slot gets the ANSI name too.
        EXPECT_THAT(slots.serviced, Contains(leame));
    }
    flags.listOnly = 1;
    slots = Slots();
    // Listing also gives names in ANSI.
    EXPECT_EQ(Run("oem-names.zip"), kUnzipOk);
    ASSERT_EQ(slots.listed.size(), 3u);
    EXPECT_EQ(slots.listed[0].path, citroen);
    flags.listOnly = 0;
    Afresh();
    EXPECT_EQ(Run("py-utf8-names.zip", {leame}), kUnzipOk) << "included by its ANSI name";
    EXPECT_EQ(Extracted().size(), 1u);
}

// A kanji has no place in code page 1252: a file named with it is refused and
// says why; a folder named with it is thrown away unless folder names are used.
TEST_F(Engine, ANameTheAnsiCodePageCannotHoldIsRefusedWhereItIsWritten) {
    WesternCodePages western(437);
    const char* why = "refused: its name holds a character that the system's ANSI code page cannot hold";
    EXPECT_EQ(Run("py-utf8-unheld.zip"), kUnzipWarning);
    EXPECT_THAT(Extracted(), ElementsAre("car.ini"));
    // The character that cannot be held shows as ?. Without folder names only the file is refused,
    // and car.ini lands because its folder is dropped unchecked.
    EXPECT_THAT(slots.Problems(), ElementsAre(std::string("skipping: ?.txt  ") + why));
    Afresh();
    flags.useFolderNames = 1;
    EXPECT_EQ(Run("py-utf8-unheld.zip"), kUnzipWarning);
    EXPECT_THAT(Extracted(), IsEmpty());
    // With folder names the folder part is checked too, so car.ini is refused as well.
    EXPECT_THAT(slots.Problems(), ElementsAre(std::string("skipping: ?/car.ini  ") + why,
                                              std::string("skipping: ?.txt  ") + why));
    ExpectNothingOutside();
}

#if !defined(_WIN32)
// Names in code page 932 land whole: a second byte of 0x5C neither splits a
// name (so two files would become ".txt" and overwrite each other) nor makes a
// file a folder, and a second byte of 0x7C is no '|'. Natively alone: Windows
// would read the names written here in its own code page.
TEST_F(Engine, DoubleByteNamesLandWhole) {
    JapaneseCodePage japanese;
    // The folder name of one entry; its first character's second byte is 0x5C.
    const std::string soft = "\x83\x5C\x83\x74\x83\x67";
    const struct {
        int useFolderNames;
        std::vector<std::string> files;
    } cases[] = {
        {0, {"car.ini", "\x83\x5C", "\x83\x5C.txt", "\x83\x7C.txt", "\x95\x5C.txt"}},
        {1, {"\x83\x5C", "\x83\x5C.txt", soft + "/car.ini", "\x83\x7C.txt", "\x95\x5C.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.useFolderNames ? "with folder names" : "without folder names");
        Afresh();
        flags.useFolderNames = c.useFolderNames;
        EXPECT_EQ(Run("zip-cp932.zip"), kUnzipOk) << testing::PrintToString(slots.printed);
        EXPECT_EQ(Extracted(), c.files);
        // Each file's content shows it landed under its whole name, not split at the 0x5C byte.
        EXPECT_EQ(ReadWhole(ScratchFolder::Join(scratch->Out(), "\x83\x5C.txt")), "so");
        EXPECT_EQ(ReadWhole(ScratchFolder::Join(scratch->Out(), "\x95\x5C.txt")), "hyo");
        EXPECT_EQ(ReadWhole(ScratchFolder::Join(scratch->Out(), "\x83\x5C")), "so alone");
    }
    Afresh();
    flags.useFolderNames = 0;
    // The real separator is the backslash after the folder. The 0x5C byte inside the folder's
    // first character must not be taken as one, and CAR.INI must match car.ini.
    EXPECT_EQ(Run("zip-cp932.zip", {"\x83\x5C\x83\x74\x83\x67\\CAR.INI"}), kUnzipOk) << "matched by character";
    EXPECT_THAT(Extracted(), ElementsAre("car.ini"));
}
#endif

TEST_F(Engine, MissingExtractionFolderIsMadeButAnEmptyOneIsRefused) {
    EXPECT_EQ(Run("py-three.zip", {"a.txt"}), kUnzipOk);
    EXPECT_THAT(Extracted(), ElementsAre("a.txt"));
    std::string zip = Fixture("py-three.zip");
    // Options are built by hand here because Run always sets a folder.
    UnzipOptions options;
    options.flags = flags;
    options.zipFile = zip.c_str();
    options.extractFolder = "";
    UnzipCallbacks callbacks;
    callbacks.print = Print;
    // A count of zero with no name list at all; only the print slot is set, and it reports the
    // missing folder.
    EXPECT_EQ(Wiz_SingleEntryUnzip(0, nullptr, 0, nullptr, &options, &callbacks), kUnzipParameter);
    EXPECT_TRUE(slots.Printed("no extraction folder"));
}

}  // namespace
