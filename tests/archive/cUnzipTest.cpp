// The extractor object and its binding, under Wine, with the built-in engine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "archive/cUnzip.h"
#include "support/TempFolder.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Records every event; answers as the test scripts it.
class Owner : public cUnzipEvents {
public:
    // Records each message and cancels only when it equals cancelAt, so a test picks the one entry
    // name that stops a run; an empty cancelAt never matches the backslashed names that reach it.
    void Cancel(const std::string& sMsg, bool& bCancel) override {
        cancels.push_back(sMsg);
        bCancel = sMsg == cancelAt;
    }
    // When overwriteResponse is zero, eResponse is left as the caller passed it; the
    // ReplaceCallback test shows that default is kReplaceNo.
    void OverwritePrompt(const std::string& sFIle, int32_t& eResponse) override {
        overwrites.push_back(sFIle);
        if (overwriteResponse) eResponse = overwriteResponse;
    }
    // The password and cancel flag are written before the throw, so even a throwing handler has
    // already handed over its answer.
    void PasswordRequest(std::string& sPassword, bool& bCancel) override {
        ++passwordRequests;
        sPassword = password;
        bCancel = cancelPassword;
        if (throwInHandlers) throw std::runtime_error("handler failed");
    }
    // Every progress message is expected to arrive as a single count.
    void Progress(int32_t lCount, const std::string& sMsg) override {
        EXPECT_EQ(lCount, 1);
        progress.push_back(sMsg);
        if (throwInHandlers) throw std::runtime_error("handler failed");
    }

    std::vector<std::string> cancels, overwrites, progress;
    int passwordRequests = 0;
    std::string cancelAt, password;
    bool cancelPassword = false;
    bool throwInHandlers = false;
    // Zero means "leave the response as given".
    int32_t overwriteResponse = 0;
};

class Extractor : public testing::Test {
protected:
    // The free callback functions tested below answer through gActiveUnzip, so it must point at
    // this fixture's object. The refusal flag is cleared so that a refusal left by an earlier test
    // cannot silence password requests here.
    Extractor() {
        gActiveUnzip = &unzip;
        gPasswordRefused = false;
    }
    // The Add Car way: no listing, folder names off, replacing without asking.
    bool AddCarUnzip(const std::string& fixture) {
        // The steps run in this order so the archive, store folder and both switches are all set
        // before Unzip runs.
        unzip.SetZipFile(FixturePath(fixture));
        unzip.SetUnzipFolder(folder / "car00042");
        unzip.SetOverwriteExisting(true);
        unzip.SetUseFolderNames(false);
        return unzip.Unzip();
    }
    std::vector<std::string> Extracted() { return FilesIn(folder / "car00042"); }

    TempFolder folder;
    Owner owner;
    // Declared after owner so that owner is constructed before unzip takes its address.
    cUnzip unzip{&owner};
};

// Forward slashes are turned into backslashes in place, and the answer is the 1-based position
// just after the last slash, or 1 when there is none. For "a/b" the slash is at index 1, so the
// answer is 3, and "docs/" gives 6. Backslashes already present do not count, so "a\\b" gives 1.
TEST(UnzipText, ToBackslashesAnswersOnePastTheLastSlash) {
    const struct {
        std::string text, turned;
        int32_t answer;
    } cases[] = {{"", "", 1},          {"plain", "plain", 1}, {"a/b", "a\\b", 3},
                 {"/x", "\\x", 2},     {"a/b/c", "a\\b\\c", 5}, {"docs/", "docs\\", 6},
                 {"a\\b", "a\\b", 1}};
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(ToBackslashes(text), c.answer) << c.text;
        EXPECT_EQ(text, c.turned);
    }
}

// The folder is everything before the last slash, with inner slashes backslashed, and the file
// name is the rest. The path is read only up to its first NUL, so "a/b\0/c/d" splits as "a" and
// "b". Starting from "x" and "y" proves that both outputs are always overwritten.
TEST(UnzipText, SplitEntryNameGivesFolderAndFileName) {
    const struct {
        std::string path, folder, fileName;
    } cases[] = {{"docs/readme.txt", "docs", "readme.txt"},
                 {"/readme.txt", "", "readme.txt"},
                 {"docs/", "docs", ""},
                 {"a/b/c.viv", "a\\b", "c.viv"},
                 {"car.ini", "", "car.ini"},
                 {std::string("a/b\0/c/d", 8), "a", "b"}};
    for (const auto& c : cases) {
        std::string folder = "x", fileName = "y";
        SplitEntryName(c.path, folder, fileName);
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(fileName, c.fileName) << c.path;
    }
}

// Only counts from 2 to 31999 raise Progress, and the callback answers 0 in every case. The
// message is the first count bytes with slashes backslashed, so a count of 2 gives "a\\" and 31999
// gives "a\\b\\c.d" followed by 31992 x's.
TEST_F(Extractor, PrintedMessagesOf2To31999BytesRaiseProgress) {
    std::string text(32000, 'x');
    text.replace(0, 7, "a/b/c.d");
    const struct {
        uint32_t count;
        bool raised;
    } cases[] = {{0, false}, {1, false}, {2, true}, {31999, true}, {32000, false}};
    for (const auto& c : cases) {
        owner.progress.clear();
        EXPECT_EQ(PrintCallback(text.data(), c.count), 0);
        ASSERT_EQ(owner.progress.size(), c.raised ? 1u : 0u) << c.count;
        if (c.raised) {
            std::string expected = std::string("a\\b\\c.d").substr(0, c.count);
            EXPECT_EQ(owner.progress[0], expected + std::string(c.count - expected.size(), 'x'));
        }
    }
}

// Counts of 1 and 32000 raise nothing. A count of 6 covers just "MyCar/" and raises "MyCar\\". A
// count of 14 reaches the NUL, raises the full name and answers 1 because the owner cancels. A
// count of 19 still stops at the NUL, so the junk after it is never seen.
TEST_F(Extractor, ServiceSlotRaisesCancelWithinItsCountLimits) {
    const char name[] = "MyCar/car.viv\0junk";
    const struct {
        uint32_t count;
        int32_t answer;
        std::vector<std::string> raised;
    } cases[] = {{1, 0, {}}, {32000, 0, {}}, {6, 0, {"MyCar\\"}}, {14, 1, {"MyCar\\car.viv"}},
                 {19, 1, {"MyCar\\car.viv"}}};
    owner.cancelAt = "MyCar\\car.viv";
    for (const auto& c : cases) {
        owner.cancels.clear();
        EXPECT_EQ(ServiceCallback(name, c.count), c.answer) << c.count;
        EXPECT_EQ(owner.cancels, c.raised) << c.count;
    }
}

// Of the four entries only the folder entry "docs/" is dropped, which leaves 3, and indices start
// at 1. The packed size is size times ratio over 100, so 1000 at ratio 60 gives 600. Names and
// methods are cut to 256 bytes. Both 'E' and '@' mark an entry encrypted, while ' ' does not, and
// new entries start selected.
TEST_F(Extractor, ListedEntriesAreSplitDatedAndMarked) {
    std::string longPath = std::string(300, 'p');  // no NUL in its first 256 bytes
    std::string longMethod = std::string(300, 'm');
    MessageCallback(0, 1000, 60, 7, 14, 2002, 9, 30, ' ', "docs/readme.txt", "Defl:N", 0xCAFEBABE, 'E');
    MessageCallback(0, 5, 0xFFFF, 1, 2, 2003, 4, 5, ' ', "docs/", "Stored", 0, ' ');
    MessageCallback(0, 5, 100, 1, 2, 2003, 4, 5, ' ', longPath.c_str(), longMethod.c_str(), 0, ' ');
    MessageCallback(0, 5, 100, 1, 2, 2003, 4, 5, ' ', "/root.txt", "Stored", 0, '@');
    ASSERT_EQ(unzip.FileCount(), 3);
    EXPECT_EQ(unzip.FileDirectory(1), "docs");
    EXPECT_EQ(unzip.Filename(1), "readme.txt");
    EXPECT_EQ(unzip.FileDate(1), (UnzipDate{2002, 7, 14, 9, 30, 0}));
    EXPECT_EQ(unzip.FileCRC(1), 0xCAFEBABEu);
    EXPECT_TRUE(unzip.FileEncrypted(1));
    EXPECT_TRUE(unzip.FileSelected(1));
    EXPECT_EQ(unzip.FileCompressionRatio(1), 60);
    EXPECT_EQ(unzip.FilePackedSize(1), 600);
    EXPECT_EQ(unzip.Filename(2), std::string(256, 'p'));
    EXPECT_EQ(unzip.FileCompressionMethod(2), std::string(256, 'm'));
    EXPECT_FALSE(unzip.FileEncrypted(2));
    EXPECT_EQ(unzip.FileDirectory(3), "");
    EXPECT_EQ(unzip.Filename(3), "root.txt");
    EXPECT_TRUE(unzip.FileEncrypted(3)) << "'@' has bit 0x40";
}

TEST_F(Extractor, EntryPropertiesCheckTheirIndexAndOverflow) {
    // The ratio 0xFFFF reads as -1, so the packed size is 2147483647 times -1 over 100, which is
    // -21474836. At ratio 2 the product overflows 32 bits and throws instead.
    MessageCallback(0, 0x7FFFFFFF, 0xFFFF, 1, 1, 2000, 0, 0, ' ', "big.bin", "Stored", 0, ' ');
    MessageCallback(0, 0x7FFFFFFF, 2, 1, 1, 2000, 0, 0, ' ', "bigger.bin", "Stored", 0, ' ');
    EXPECT_EQ(unzip.FileCompressionRatio(1), -1) << "16 bits, sign-extended";
    EXPECT_EQ(unzip.FilePackedSize(1), -21474836);
    EXPECT_THROW(unzip.FilePackedSize(2), std::overflow_error);
    // With two entries, index 0, index 3 and negative indices are all out of range, for setters as
    // well as getters.
    for (int32_t index : {0, 3, -1}) {
        EXPECT_THROW(unzip.Filename(index), std::out_of_range) << index;
        EXPECT_THROW(unzip.SetFileSelected(index, false), std::out_of_range) << index;
    }
    // Setting any archive empties the table.
    unzip.SetZipFile("other.zip");
    EXPECT_EQ(unzip.FileCount(), 0);
    EXPECT_THROW(unzip.FileSize(1), std::out_of_range);
}

// The first refusal sets the shared flag, after which the callback answers 1 without asking the
// handler and leaves the buffer untouched.
TEST_F(Extractor, OnePasswordRefusalSilencesTheRestOfTheCall) {
    owner.cancelPassword = true;
    char buffer[256] = "untouched";
    EXPECT_EQ(PasswordCallback(buffer, 256, "", ""), 1);
    EXPECT_EQ(PasswordCallback(buffer, 256, "", ""), 1);
    EXPECT_EQ(owner.passwordRequests, 1);
    EXPECT_STREQ(buffer, "untouched");

    const struct {
        std::string given;
        int32_t bufferSize;
        int32_t answer;
        std::string written;
    } cases[] = {{"   ", 256, 1, "untouched"},
                 {"  secret  ", 256, 0, "secret"},
                 {std::string(300, 'k'), 256, 0, std::string(254, 'k')},
                 {"longer than room", 8, 0, "longer "}};
    // Each case clears the flag, because the whitespace-only case counts as a refusal and would
    // otherwise silence the cases after it. Passwords are trimmed and then cut to fit: 300 k's
    // into 256 bytes leave 254, and "longer than room" into 8 bytes leaves "longer ", keeping the
    // space, which shows the cut comes after trimming.
    owner.cancelPassword = false;
    for (const auto& c : cases) {
        gPasswordRefused = false;
        std::snprintf(buffer, sizeof buffer, "untouched");
        owner.password = c.given;
        EXPECT_EQ(PasswordCallback(buffer, c.bufferSize, "", ""), c.answer) << c.given;
        EXPECT_EQ(std::string(buffer), c.written);
    }
}

// The handler sees the name with backslashes. An extractor built without an owner answers
// kReplaceNo.
TEST_F(Extractor, ReplaceSlotAnswersTheHandlersResponse) {
    char name[] = "C:/cars/car.ini";
    EXPECT_EQ(ReplaceCallback(name, sizeof name), kReplaceNo);
    EXPECT_THAT(owner.overwrites, ElementsAre("C:\\cars\\car.ini"));
    owner.overwriteResponse = kReplaceAll;
    EXPECT_EQ(ReplaceCallback(name, sizeof name), kReplaceAll);
    cUnzip unhandled;
    gActiveUnzip = &unhandled;
    EXPECT_EQ(ReplaceCallback(name, sizeof name), kReplaceNo);
}

// Progress and PasswordRequest both throw here, yet Unzip still succeeds and extracts every file.
TEST_F(Extractor, FailingHandlersNeverReachTheLibrary) {
    owner.throwInHandlers = true;
    owner.password = "secret";
    EXPECT_TRUE(AddCarUnzip("zip-password.zip")) << "the password set before the failure still serves";
    EXPECT_FALSE(owner.progress.empty());
    EXPECT_THAT(Extracted(), ElementsAre("car.ini", "car.viv", "readme.txt"));
}

// With folder names off, MyCar/docs/readme.txt lands beside the others. Cancel is raised once per
// entry, in archive order, with the archive path backslashed.
TEST_F(Extractor, AddCarExtractionLandsFlatAndReportsProgress) {
    EXPECT_TRUE(AddCarUnzip("zip-folders.zip"));
    EXPECT_THAT(Extracted(), ElementsAre("car.ini", "car.viv", "readme.txt", "skin.fsh"));
    EXPECT_FALSE(owner.progress.empty());
    EXPECT_THAT(owner.cancels, ElementsAre("MyCar\\car.viv", "MyCar\\skin.fsh", "MyCar\\car.ini",
                                           "MyCar\\docs\\readme.txt"));
    EXPECT_EQ(unzip.FileCount(), 0) << "a loop over the table runs no pass";
}

// With no archive set, Unzip fails before printing anything and without creating the store folder.
TEST_F(Extractor, UnzipWithoutArchiveAnswersFalseAtOnce) {
    unzip.SetUnzipFolder(folder / "car00042");
    EXPECT_FALSE(unzip.Unzip());
    EXPECT_THAT(owner.progress, IsEmpty());
    EXPECT_FALSE(Exists(folder / "car00042"));
}

// After one refusal every encrypted entry is skipped, so only the plain readme.txt is written and
// the call answers false. A new Unzip call clears the refusal.
TEST_F(Extractor, PasswordProtectedEntriesAreSkippedAfterOneRefusal) {
    owner.cancelPassword = true;
    EXPECT_FALSE(AddCarUnzip("zip-password.zip"));
    EXPECT_EQ(owner.passwordRequests, 1);
    EXPECT_THAT(Extracted(), ElementsAre("readme.txt"));
    EXPECT_FALSE(owner.progress.empty()) << "Add Car still hears progress";
    owner.passwordRequests = 0;
    EXPECT_FALSE(unzip.Unzip());
    EXPECT_EQ(owner.passwordRequests, 1) << "the next call asks afresh";
}

// Directory appends to the table rather than replacing it, and setting the same archive again
// still empties it.
TEST_F(Extractor, DirectoryFillsTheTableAndSelectionDrivesUnzip) {
    unzip.SetZipFile(FixturePath("py-three.zip"));
    unzip.Directory();
    ASSERT_EQ(unzip.FileCount(), 3);
    EXPECT_EQ(unzip.FileDirectory(2), "sub");
    EXPECT_EQ(unzip.Filename(2), "b.txt");
    EXPECT_EQ(unzip.FileSize(3), 3);
    unzip.Directory();
    EXPECT_EQ(unzip.FileCount(), 6) << "a second listing appends";
    unzip.SetZipFile(FixturePath("py-three.zip"));
    EXPECT_EQ(unzip.FileCount(), 0);

    unzip.Directory();
    unzip.SetUnzipFolder(folder / "car00042");
    unzip.SetFileSelected(2, false);
    EXPECT_TRUE(unzip.Unzip());
    EXPECT_THAT(Extracted(), ElementsAre("a.txt", "c.txt"));
    // The tree is removed so that the second check cannot be satisfied by files left by the first
    // extraction.
    RemoveTree(folder / "car00042");
    // Deselecting every entry does not mean "extract nothing".
    for (int32_t i = 1; i <= 3; ++i) unzip.SetFileSelected(i, false);
    EXPECT_TRUE(unzip.Unzip());
    EXPECT_THAT(Extracted(), ElementsAre("a.txt", "b.txt", "c.txt")) << "none selected: the whole archive";
}

TEST_F(Extractor, FolderEntriesAreNotListed) {
    unzip.SetZipFile(FixturePath("py-folder.zip"));
    unzip.Directory();
    ASSERT_EQ(unzip.FileCount(), 1);
    EXPECT_EQ(unzip.FileDirectory(1), "docs");
    EXPECT_EQ(unzip.Filename(1), "a.txt");
}

// Of 1100 entries, deselecting entry 1 leaves 1099 selected, which throws before the library is
// called. Deselecting entries 2 through 77 removes 76 more, leaving 1023, which is accepted.
TEST_F(Extractor, AtMost1023SelectedNamesReachTheLibrary) {
    unzip.SetZipFile(FixturePath("py-many.zip"));
    unzip.SetUnzipFolder(folder / "car00042");
    unzip.Directory();
    ASSERT_EQ(unzip.FileCount(), 1100);
    unzip.SetFileSelected(1, false);
    owner.progress.clear();
    EXPECT_THROW(unzip.Unzip(), std::out_of_range);
    EXPECT_THAT(owner.progress, IsEmpty()) << "the library was not called";
    for (int32_t i = 2; i <= 77; ++i) unzip.SetFileSelected(i, false);
    EXPECT_TRUE(unzip.Unzip());
    EXPECT_EQ(Extracted().size(), 1023u);
}

// The store folder is removed before each fixture so that the last check covers only what the
// final fixture left behind.
TEST_F(Extractor, MaliciousArchivesAreNotCleanSuccesses) {
    for (const char* fixture : {"bad-names.zip", "overlap-bomb.zip", "declared-huge.zip", "bad-crc.zip",
                                "truncated-entry.zip", "not-a-zip.zip"}) {
        SCOPED_TRACE(fixture);
        RemoveTree(folder / "car00042");
        owner.progress.clear();
        EXPECT_FALSE(AddCarUnzip(fixture));
        EXPECT_FALSE(owner.progress.empty()) << "the refusal is printed";
        EXPECT_THAT(FilesIn(folder.Path()), IsEmpty()) << "nothing beside the store folder";
    }
    EXPECT_THAT(Extracted(), IsEmpty());
}

// What went wrong comes back as text the owner can show, one problem each.
TEST_F(Extractor, ProblemsSayWhyAnExtractionFailed) {
    const struct {
        const char* fixture;
        const char* problem;
    } cases[] = {
        {"bad-crc.zip", "skipping: crc.txt  bad CRC "},
        {"7z-ppmd.zip", "skipping: car.ini  unsupported compression method 98 (PPMd)"},
        {"zip-password.zip", "skipping: MyCar\\car.ini  no password was given"},
        {"bad-names.zip", "skipping: CON  refused: it names a device (CON)"},
        {"not-a-zip.zip", "no end record"},
    };
    // Refusing the password turns the encrypted entries into a reported problem instead of a
    // prompt that is never answered.
    owner.cancelPassword = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        RemoveTree(folder / "car00042");
        EXPECT_FALSE(AddCarUnzip(c.fixture));
        EXPECT_THAT(unzip.Problems(), testing::Contains(testing::HasSubstr(c.problem)));
        // No problem text may begin with a space.
        for (const std::string& problem : unzip.Problems()) EXPECT_THAT(problem, testing::Not(testing::StartsWith(" ")));
    }
    // A successful run afterwards shows that Problems is cleared at the start of each Unzip.
    RemoveTree(folder / "car00042");
    EXPECT_TRUE(AddCarUnzip("zip-folders.zip"));
    EXPECT_THAT(unzip.Problems(), IsEmpty()) << "each call starts afresh";
}

// The outputs start as -1 and "x" to prove they are overwritten. The date is expected back
// unchanged, while extra comes back as ten spaces.
TEST_F(Extractor, GetVersionReadsTheFourthVersionEntry) {
    int32_t major = -1, minor = -1, revision = -1;
    UnzipDate date{1999, 1, 2, 3, 4, 5};
    std::string extra = "x";
    unzip.GetVersion(major, minor, revision, date, extra);
    EXPECT_EQ(std::vector<int32_t>({major, minor, revision}), std::vector<int32_t>({1, 0, 0}));
    EXPECT_EQ(extra, std::string(10, ' '));
    EXPECT_EQ(date, (UnzipDate{1999, 1, 2, 3, 4, 5}));
}

}  // namespace
