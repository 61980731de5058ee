/*
 * Checks the journal file and the folder flush on disk, each test in its own TempFolder. The
 * journal tests go through WriteJournal, ReadJournal and ClearJournal and compare the file with
 * JournalText. A locked file comes from opening it with no sharing, which the tests expect to make
 * reading, clearing and the flush fail.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "operations/Journal.h"
#include "platform/DiskFlush.h"
#include "platform/Errors.h"
#include "support/TempFolder.h"

namespace {

class JournalFileTest : public testing::Test {
protected:
    // The one file the Journal functions use in the folder they are given; nothing else may be
    // left beside it.
    std::string Journal() const { return temp / "vantrell.journal"; }
    TempFolder temp;
};

TEST_F(JournalFileTest, WrittenReplacedReadAndCleared) {
    EXPECT_FALSE(ReadJournal(temp.Path()));
    ClearJournal(temp.Path());  // nothing to clear is no failure

    // A second write replaces the first entry whole, so only the newest reads back.
    WriteJournal(temp.Path(), FolderSwap{"f50", 2, 4});
    EXPECT_EQ(ReadJournal(temp.Path()), JournalEntry(FolderSwap{"f50", 2, 4}));
    WriteJournal(temp.Path(), StoreFolderFill{"car04711"});
    EXPECT_EQ(ReadJournal(temp.Path()), JournalEntry(StoreFolderFill{"car04711"}));
    EXPECT_EQ(ReadFile(Journal()), JournalText(StoreFolderFill{"car04711"}));
    // Nothing of the write is left beside it.
    EXPECT_EQ(FilesIn(temp.Path()), std::vector<std::string>{"vantrell.journal"});

    ClearJournal(temp.Path());
    EXPECT_FALSE(Exists(Journal()));
    EXPECT_FALSE(ReadJournal(temp.Path()));
}

TEST_F(JournalFileTest, DamagedOrUnreadableReadsAsNone) {
    std::string text = JournalText(FolderSwap{"f50", 2, 4});
    // Three bytes cut from the end break the closing checksum line, so the file reads as no
    // journal.
    WriteFile(Journal(), text.substr(0, text.size() - 3));
    EXPECT_FALSE(ReadJournal(temp.Path()));

    WriteFile(Journal(), text);
    // Share mode 0 keeps out every other open, for reading and deleting alike, until the handle is
    // closed.
    HANDLE locked = CreateFileA(Journal().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(ReadJournal(temp.Path()));
    // A journal that cannot be removed is a failure that names it.
    try {
        ClearJournal(temp.Path());
        ADD_FAILURE() << "a locked journal was cleared";
    } catch (const SystemError& failure) {
        EXPECT_NE(std::string(failure.what()).find(Journal()), std::string::npos) << failure.what();
    }
    CloseHandle(locked);
    ClearJournal(temp.Path());
}

TEST(DiskFlushTest, FlushesEveryFileAndChangesNone) {
    TempFolder temp;
    WriteFile(temp / "car\\body.geo", std::string(100000, 'g'));
    WriteFile(temp / "car\\hidden.ini", "h");
    SetFileAttributesA((temp / "car\\hidden.ini").c_str(), FILE_ATTRIBUTE_HIDDEN);
    WriteFile(temp / "car\\empty.txt", "");
    MakeFolders(temp / "car\\sub");

    // Both spellings of the folder, with and without the trailing backslash, are accepted, and
    // flushing twice changes nothing.
    FlushFolderFiles(temp / "car");
    FlushFolderFiles(temp / "car\\");

    EXPECT_EQ(ReadFile(temp / "car\\body.geo"), std::string(100000, 'g'));
    // (Wine shows the archive attribute on every file.)
    EXPECT_EQ(GetFileAttributesA((temp / "car\\hidden.ini").c_str()) & ~DWORD{FILE_ATTRIBUTE_ARCHIVE},
              DWORD{FILE_ATTRIBUTE_HIDDEN});
    // The subfolder is left out: only files are compared, and the flush may add or remove none.
    EXPECT_EQ(FilesIn(temp / "car"), (std::vector<std::string>{"body.geo", "empty.txt", "hidden.ini"}));
}

TEST(DiskFlushTest, AFileThatCannotBeWrittenIsNamed) {
    TempFolder temp;
    WriteFile(temp / "car\\skin.tga", "s");
    HANDLE locked = CreateFileA((temp / "car\\skin.tga").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    try {
        // The flush cannot get at the locked file, and its SystemError must carry that file's full
        // path.
        FlushFolderFiles(temp / "car");
        ADD_FAILURE() << "a locked file was flushed";
    } catch (const SystemError& failure) {
        EXPECT_NE(std::string(failure.what()).find(temp / "car\\skin.tga"), std::string::npos) << failure.what();
    }
    CloseHandle(locked);
}

}  // namespace
