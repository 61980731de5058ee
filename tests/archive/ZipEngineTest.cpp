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
    int32_t replaceAnswer = kReplaceNo;
    int passwordAsked = 0;
    std::deque<std::string> passwords;  // answers in turn; none left refuses
    std::string cancelAt;               // the service slot stops at this entry

    bool Printed(const std::string& part) const {
        for (const std::string& line : printed)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
};

Slots* gSlots = nullptr;

int32_t UNZIP_API Print(char* text, uint32_t count) {
    gSlots->printed.emplace_back(text, count);
    return 0;
}
int32_t UNZIP_API Replace(char* name, uint32_t) {
    gSlots->replaceAsked.emplace_back(name);
    return gSlots->replaceAnswer;
}
int32_t UNZIP_API Password(char* buffer, int32_t size, const char*, const char*) {
    ++gSlots->passwordAsked;
    if (gSlots->passwords.empty()) return 1;
    std::string given = gSlots->passwords.front();
    gSlots->passwords.pop_front();
    snprintf(buffer, static_cast<size_t>(size), "%s", given.c_str());
    return 0;
}
void UNZIP_API Message(uint32_t, uint32_t size, uint32_t factor, uint32_t month, uint32_t day, uint32_t year,
                       uint32_t hour, uint32_t minute, char, const char* path, const char* method, uint32_t crc,
                       char mark) {
    gSlots->listed.push_back({size, factor, month, day, year, hour, minute, path, method, crc, mark});
}
int32_t UNZIP_API Service(const char* name, uint32_t count) {
    EXPECT_GE(count, std::string(name).size() + 1);
    gSlots->serviced.emplace_back(name);
    return gSlots->cancelAt == name ? 1 : 0;
}

class Engine : public testing::Test {
protected:
    Engine() { gSlots = &slots; }
    ~Engine() override { gSlots = nullptr; }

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
        std::vector<char*> list(kUnzipNameSlots, nullptr);
        includes.emplace_back();
        for (size_t i = 0; i < includes.size(); ++i) list[i] = includes[i].data();
        return Wiz_SingleEntryUnzip(static_cast<int32_t>(includes.size() - 1), list.data(), 0, nullptr, &options,
                                    &callbacks);
    }
    // A new extraction folder and fresh slots, for the next case of a table.
    void Afresh() {
        scratch = std::make_unique<ScratchFolder>();
        slots = Slots();
    }
    std::vector<std::string> Extracted() const { return FilesUnder(scratch->Out()); }
    // Nothing may land beside the extraction folder, whatever the archive says.
    void ExpectNothingOutside() const {
        for (const std::string& file : FilesUnder(scratch->Root())) EXPECT_EQ(file.rfind("out/", 0), 0u) << file;
    }

    std::unique_ptr<ScratchFolder> scratch = std::make_unique<ScratchFolder>();
    Slots slots;
    UnzipFlags flags = [] {
        UnzipFlags addCar;
        addCar.overwriteExisting = 1;
        return addCar;
    }();
};

const std::vector<std::string> kCar = {"car.ini", "car.viv", "skin.fsh"};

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
        {"py-descriptor.zip", kCar},
        {"py-prefixed.zip", kCar},
        {"py-comment.zip", kCar},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archive);
        Afresh();
        EXPECT_EQ(Run(c.archive), kUnzipOk);
        EXPECT_EQ(Extracted(), c.files);
        EXPECT_TRUE(slots.Printed("Archive:")) << "a successful extraction prints";
        EXPECT_EQ(slots.serviced.size(), c.files.size());
    }
}

TEST_F(Engine, FolderNamesAreKeptWhenAskedFor) {
    flags.useFolderNames = 1;
    EXPECT_EQ(Run("zip-folders.zip"), kUnzipOk);
    EXPECT_THAT(Extracted(), ElementsAre("MyCar/car.ini", "MyCar/car.viv", "MyCar/docs/readme.txt", "MyCar/skin.fsh"));
    EXPECT_EQ(ReadWhole(ScratchFolder::Join(scratch->Out(), "MyCar/docs/readme.txt")), "Read me.\r\n");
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
    EXPECT_THAT(slots.printed, IsEmpty());
    EXPECT_THAT(Extracted(), IsEmpty());
}

TEST_F(Engine, ListingMarksEncryptedEntriesAndShowsFolders) {
    flags.listOnly = 1;
    EXPECT_EQ(Run("zip-password.zip"), kUnzipOk);
    std::string marks;
    for (const Listed& entry : slots.listed) marks += entry.mark;
    EXPECT_EQ(marks, "EE ");
    EXPECT_EQ(slots.passwordAsked, 0);
    slots = Slots();
    EXPECT_EQ(Run("py-folder.zip"), kUnzipOk);
    ASSERT_EQ(slots.listed.size(), 2u);
    EXPECT_EQ(slots.listed[0].path, "docs/");
    EXPECT_EQ(slots.listed[1].method, "Defl:N");
}

TEST_F(Engine, IncludeListPicksEntriesAndReportsNamesNotFound) {
    EXPECT_EQ(Run("py-three.zip", {"sub/c.txt", "a.txt"}), kUnzipOk);
    EXPECT_THAT(Extracted(), ElementsAre("a.txt", "c.txt"));
    EXPECT_EQ(Run("py-three.zip", {"SUB\\B.TXT"}), kUnzipOk) << "letter case ignored unless asked, either slash";
    flags.caseSensitive = 1;
    EXPECT_EQ(Run("py-three.zip", {"SUB/B.TXT"}), kUnzipNotFound);
    EXPECT_TRUE(slots.Printed("filename not matched: SUB/B.TXT"));
}

TEST_F(Engine, ExistingFilesAreReplacedOnlyWhenTheReplaceSlotSaysSo) {
    flags.overwriteExisting = 0;
    ASSERT_EQ(Run("py-three.zip", {"a.txt"}), kUnzipOk);
    std::string target = ScratchFolder::Join(scratch->Out(), "a.txt");
    WriteWhole(target, "mine");
    EXPECT_EQ(Run("py-three.zip", {"a.txt"}), kUnzipOk);
    EXPECT_THAT(slots.replaceAsked, ElementsAre(target));
    EXPECT_EQ(ReadWhole(target), "mine") << "the response starts at no";
    slots.replaceAnswer = kReplaceYes;
    EXPECT_EQ(Run("py-three.zip", {"a.txt"}), kUnzipOk);
    EXPECT_EQ(ReadWhole(target), "a");
    flags.overwriteExisting = 1;
    WriteWhole(target, "mine");
    EXPECT_EQ(Run("py-three.zip", {"a.txt"}), kUnzipOk);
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
    EXPECT_THAT(Extracted(), ElementsAre("a.txt", "crc.txt", "cut.txt", "long.txt")) << "no partial file";
}

TEST_F(Engine, TestingChecksEveryEntryAndWritesNothing) {
    flags.testZip = 1;
    EXPECT_EQ(Run("zip-folders.zip"), kUnzipOk);
    EXPECT_TRUE(slots.Printed("testing: MyCar/car.viv   OK"));
    EXPECT_THAT(FilesUnder(scratch->Root()), IsEmpty());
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
    EXPECT_EQ(slots.passwordAsked, 2);
    EXPECT_THAT(Extracted(), ElementsAre("readme.txt"));
    EXPECT_TRUE(slots.Printed("skipping: MyCar/car.ini  no password was given"));

    Afresh();
    slots.passwords = {"wrong", "worse", "bad", "secret"};
    EXPECT_EQ(Run("zip-password.zip"), kUnzipBadPassword);
    EXPECT_TRUE(slots.Printed("skipping: MyCar/car.ini  incorrect password"));
    EXPECT_THAT(Extracted(), ElementsAre("car.viv", "readme.txt")) << "the fourth answer opens the second entry";
}

TEST_F(Engine, AesEntriesAskForThePasswordAndAreReportedUnsupported) {
    EXPECT_EQ(Run("aes.zip"), kUnzipBadPassword);
    EXPECT_EQ(slots.passwordAsked, 1);
    slots.passwords = {"secret"};
    EXPECT_EQ(Run("aes.zip"), kUnzipUnsupported);
    EXPECT_TRUE(slots.Printed("AES encryption is not supported"));
    EXPECT_THAT(Extracted(), IsEmpty());
}

TEST_F(Engine, TheServiceSlotCanStopTheExtraction) {
    slots.cancelAt = "sub/b.txt";
    EXPECT_EQ(Run("py-three.zip"), kUnzipCancelled);
    EXPECT_THAT(Extracted(), ElementsAre("a.txt"));
    EXPECT_THAT(slots.serviced, ElementsAre("a.txt", "sub/b.txt"));
}

TEST_F(Engine, QuietLevelsStillPrintProblems) {
    flags.messageLevel = 1;
    EXPECT_EQ(Run("py-three.zip"), kUnzipOk);
    EXPECT_THAT(slots.printed, IsEmpty());
    EXPECT_EQ(Run("bad-crc.zip"), kUnzipError);
    EXPECT_EQ(slots.printed.size(), 1u);
}

TEST_F(Engine, SameFileNameFromTwoFoldersEndsAsTheLastOne) {
    EXPECT_EQ(Run("py-same-name.zip"), kUnzipOk);
    EXPECT_THAT(Extracted(), ElementsAre("car.ini"));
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
        {"bad-names.zip", kUnzipWarning, "skipping: ../evil.txt  refused: it climbs out", {"good.txt"}},
        {"overlap.zip", kUnzipBadError, "overlap another entry", {}},
        {"overlap-bomb.zip", kUnzipBadError, "overlap another entry", {}},
        {"local-name.zip", kUnzipBadError, "local header names another file", {}},
        {"local-crc.zip", kUnzipBadError, "local header disagrees", {}},
        {"into-directory.zip", kUnzipBadError, "run into the central directory", {}},
        {"truncated-entry.zip", kUnzipError, "cut short", {}},
        {"bad-crc.zip", kUnzipError, "bad CRC", {}},
        {"too-long.zip", kUnzipError, "run past its declared size", {}},
        {"method14.zip", kUnzipUnsupported, "unsupported compression method 14 (LZMA)", {"data.txt"}},
        {"py-unsupported.zip", kUnzipUnsupported, "unsupported compression method 12 (BZip2)", {}},
        {"declared-huge.zip", kUnzipDisk, "more than the 1024 MB", {}},
        {"truncated-archive.zip", kUnzipNoZip, "no end record", {}},
        {"not-a-zip.zip", kUnzipNoZip, "no end record", {}},
        {"empty.zip", kUnzipWarning, "holds no files", {}},
        {"missing.zip", kUnzipNoZip, "cannot open the archive", {}},
    };
    for (int useFolderNames : {0, 1}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.archive) + (useFolderNames ? " with folder names" : ""));
            Afresh();
            flags.useFolderNames = useFolderNames;
            EXPECT_EQ(Run(c.archive), c.status);
            EXPECT_TRUE(slots.Printed(c.message)) << testing::PrintToString(slots.printed);
            EXPECT_EQ(Extracted(), c.written);
            ExpectNothingOutside();
        }
    }
}

TEST_F(Engine, EveryBadNameIsRefusedOnItsOwnLine) {
    EXPECT_EQ(Run("bad-names.zip"), kUnzipWarning);
    int refused = 0;
    for (const std::string& line : slots.printed) refused += line.find("  refused: ") != std::string::npos;
    EXPECT_EQ(refused, 29);
    EXPECT_TRUE(slots.Printed("skipping: nul?byte.txt  refused: it holds a NUL character"));
    EXPECT_TRUE(slots.Printed("skipping: C:drive.txt  refused: it starts with a drive letter"));
    EXPECT_TRUE(slots.Printed("skipping: AUX .txt  refused: it names a device"));
}

TEST_F(Engine, MissingExtractionFolderIsMadeButAnEmptyOneIsRefused) {
    EXPECT_EQ(Run("py-three.zip", {"a.txt"}), kUnzipOk);
    EXPECT_THAT(Extracted(), ElementsAre("a.txt"));
    std::string zip = Fixture("py-three.zip");
    UnzipOptions options;
    options.flags = flags;
    options.zipFile = zip.c_str();
    options.extractFolder = "";
    UnzipCallbacks callbacks;
    callbacks.print = Print;
    EXPECT_EQ(Wiz_SingleEntryUnzip(0, nullptr, 0, nullptr, &options, &callbacks), kUnzipParameter);
    EXPECT_TRUE(slots.Printed("no extraction folder"));
}

}  // namespace
