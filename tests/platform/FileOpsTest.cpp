/*
 * Tests the platform's file operations against real files in a per-test temporary folder: tree
 * deletion, copying a folder's files, renaming, guarded temporary paths, replacing a file's
 * content, clearing left temporaries and flushing written files. A FakeHost stands in for the
 * host, so tests can count event pumps, set how far its clock moves at each reading, and see what
 * was asked. Several tests accept either of two outcomes where Windows and Wine behave
 * differently, but they always check that a link's target or a planted file is left unchanged. The
 * Unix link tests run only where Wine exposes a Unix path for the temporary folder.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "platform/DiskFlush.h"
#include "platform/Errors.h"
#include "platform/FileOps.h"
#include "platform/FileSteps.h"
#include "platform/TextFile.h"
#include "support/FakeHost.h"
#include "support/LockedFile.h"
#include "support/StatusNotices.h"
#include "support/TempFolder.h"
#include "support/UnixTools.h"
#include "ui/frmStatus.h"

namespace {

// Returns INVALID_FILE_ATTRIBUTES for a path that does not exist, so a missing file never passes
// HasNormalAttributes.
DWORD Attributes(const std::string& path) { return GetFileAttributesA(path.c_str()); }

void SetAttributes(const std::string& path, DWORD attributes) { SetFileAttributesA(path.c_str(), attributes); }

// Wine shows a file without attributes as archive.
bool HasNormalAttributes(const std::string& path) {
    DWORD attributes = Attributes(path);
    // Archive is accepted alongside normal so the same expectation holds on Windows and under
    // Wine.
    return attributes == FILE_ATTRIBUTE_NORMAL || attributes == FILE_ATTRIBUTE_ARCHIVE;
}

// Every test gets a fresh FakeHost and TempFolder; paths are built with temp / "name".
class FileOpsTest : public testing::Test {
protected:
    FakeHost host;
    TempFolder temp;
};

// The parameter is appended to the tree's path, so deletion is checked both with and without a
// trailing backslash.
class DeleteFolderTreeTest : public FileOpsTest, public testing::WithParamInterface<const char*> {};

TEST_P(DeleteFolderTreeTest, RemovesEverythingWhateverTheAttributes) {
    std::string tree = temp / "tree";
    WriteFile(tree + "\\plain.txt", "1");
    WriteFile(tree + "\\readonly.txt", "2");
    WriteFile(tree + "\\hidden.txt", "3");
    WriteFile(tree + "\\system.txt", "4");
    WriteFile(tree + "\\a\\b\\c\\deep.txt", "5");
    WriteFile(tree + "\\a\\sibling\\locked.txt", "6");
    MakeFolders(tree + "\\empty");
    WriteFile(tree + "\\hiddenfolder\\inner.txt", "7");
    WriteFile(tree + "\\systemfolder\\readonlyfolder\\inner.txt", "8");
    SetAttributes(tree + "\\hiddenfolder", FILE_ATTRIBUTE_HIDDEN);
    SetAttributes(tree + "\\systemfolder", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN);
    SetAttributes(tree + "\\systemfolder\\readonlyfolder", FILE_ATTRIBUTE_READONLY);
    SetAttributes(tree + "\\readonly.txt", FILE_ATTRIBUTE_READONLY);
    SetAttributes(tree + "\\hidden.txt", FILE_ATTRIBUTE_HIDDEN);
    SetAttributes(tree + "\\system.txt", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY);
    SetAttributes(tree + "\\a\\sibling\\locked.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    // Folders can be read-only too (an unpacked CD copy, a file manager's setting).
    for (const char* folder : {"\\a\\sibling", "\\empty", ""}) SetAttributes(tree + folder, FILE_ATTRIBUTE_READONLY);
    // The root folder was also made read-only, so the whole tree, root included, must go whatever
    // attributes its entries carry.
    DeleteFolderTree(tree + GetParam());
    EXPECT_FALSE(Exists(tree));
    // Only the named tree is removed; the folder holding it stays.
    EXPECT_TRUE(Exists(temp.Path()));
}

INSTANTIATE_TEST_SUITE_P(TrailingBackslash, DeleteFolderTreeTest, testing::Values("", "\\"));

TEST_F(FileOpsTest, DeleteFolderTreeFailsOnAMissingFolder) {
    try {
        DeleteFolderTree(temp / "missing");
        FAIL() << "no error";
    } catch (const SystemError& error) {
        // The message must quote the missing path exactly as it was given.
        EXPECT_NE(std::string(error.what()).find("\"" + temp / "missing" + "\""), std::string::npos);
    }
    // An empty path is refused with the same error rather than being taken as the current folder.
    EXPECT_THROW(DeleteFolderTree(""), SystemError);
}

TEST_F(FileOpsTest, DeleteFolderTreeNeverFollowsALink) {
    std::string target = temp / "target", tree = temp / "tree";
    WriteFile(target + "\\precious.txt", "keep");
    WriteFile(tree + "\\own.txt", "go");
    // A link both inside a tree and at the top is needed: one checks that deletion does not
    // descend through a link, the other that deleting a link does not empty its target.
    ASSERT_TRUE(MakeFolderLink(tree + "\\link", target, temp.Path())) << "no junction or symbolic link could be made";
    ASSERT_TRUE(MakeFolderLink(temp / "toplink", target, temp.Path()));
    // Where the system cannot remove the link itself (Wine 8), the failure is reported instead.
    try {
        DeleteFolderTree(tree);
        EXPECT_FALSE(Exists(tree));
    } catch (const std::runtime_error& error) {
        // When the link cannot be removed, the error names it, and the test removes it by other
        // means so that nothing further reaches the target.
        EXPECT_NE(std::string(error.what()).find(tree + "\\link"), std::string::npos);
        RemoveFolderLink(tree + "\\link", temp.Path());
    }
    try {
        DeleteFolderTree(temp / "toplink\\");
        EXPECT_FALSE(Exists(temp / "toplink"));
    } catch (const std::runtime_error&) {
        RemoveFolderLink(temp / "toplink", temp.Path());
    }
    // In every branch above, the file behind the links keeps its content.
    EXPECT_EQ(ReadFile(target + "\\precious.txt"), "keep");
}

// Links made on the Linux side, as a Linux game set-up has them: under Wine a
// link to a file looks like a file, and removing or renaming any link acts on
// what it names. What a link names is never removed, emptied or read.
struct UnixLinkCase {
    const char* name;
    // Whether the link names a folder or a file.
    bool toFolder;
    // Leaves the target folder with nothing in it, so no content check applies and only its
    // existence is checked.
    bool emptyTarget;
};

class UnixLinkTest : public FileOpsTest, public testing::WithParamInterface<UnixLinkCase> {
protected:
    void SetUp() override {
        // An empty Unix path means there is no Unix side to make links from, so the whole case is
        // skipped.
        if (UnixPath(temp.Path()).empty()) GTEST_SKIP() << "needs Wine's Unix side";
        if (GetParam().toFolder) MakeFolders(target);
        if (!GetParam().emptyTarget) WriteFile(GetParam().toFolder ? target + "\\precious.txt" : target, "keep");
    }
    // The links go from the Unix side, which removes a link itself.
    void TearDown() override {
        // rm -rf removes the links themselves without following them, so the target outside these
        // names is never touched by the cleanup.
        if (!UnixPath(temp.Path()).empty())
            RunUnixCommand("cd '" + UnixPath(temp.Path()) + "' && rm -rf tree toplink source destination", temp.Path());
    }
    void Link(const std::string& link) {
        ASSERT_TRUE(RunUnixCommand("ln -s '" + UnixPath(target) + "' '" + UnixPath(link) + "'", temp.Path()));
    }
    void ExpectTargetUntouched() {
        ASSERT_TRUE(Exists(target));
        if (!GetParam().emptyTarget) {
            EXPECT_EQ(ReadFile(GetParam().toFolder ? target + "\\precious.txt" : target), "keep");
        }
    }
    std::string target = temp / "outside";
};

TEST_P(UnixLinkTest, DeleteFolderTreeRemovesTheLinkOrRefusesByName) {
    std::string tree = temp / "tree";
    WriteFile(tree + "\\own.txt", "go");
    Link(tree + "\\link");
    try {
        DeleteFolderTree(tree);
        EXPECT_FALSE(Exists(tree));
    } catch (const std::runtime_error& error) {
        // A refusal must quote the link's full path and call it a symbolic link.
        EXPECT_NE(std::string(error.what()).find("\"" + tree + "\\link\""), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("symbolic link"), std::string::npos) << error.what();
    }
    ExpectTargetUntouched();
}

TEST_P(UnixLinkTest, DeleteFolderTreeOfALinkNeverEmptiesWhatItNames) {
    if (!GetParam().toFolder) GTEST_SKIP() << "a folder tree is a folder";
    Link(temp / "toplink");
    // Deleting the link itself as the tree's root must fail rather than empty the folder it names.
    EXPECT_THROW(DeleteFolderTree(temp / "toplink"), std::runtime_error);
    ExpectTargetUntouched();
}

TEST_P(UnixLinkTest, CopyFolderFilesNeverReadsOrReplacesThroughALink) {
    if (GetParam().toFolder) GTEST_SKIP() << "only files are copied";
    std::string source = temp / "source", destination = temp / "destination";
    WriteFile(source + "\\car.ini", "stock");
    Link(source + "\\body.geo");
    MakeFolders(destination);
    try {
        CopyFolderFiles(source, destination);
        FAIL() << "copied through a link";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("\"" + source + "\\body.geo\""), std::string::npos) << error.what();
    }
    // The destination stays empty, car.ini included, so the link in the source is caught before
    // any file is copied.
    EXPECT_TRUE(FilesIn(destination).empty());

    // A link where a copy lands is not written through.
    ASSERT_TRUE(RunUnixCommand("rm '" + UnixPath(source + "\\body.geo") + "'", temp.Path()));
    WriteFile(source + "\\body.geo", "stock body");
    // Now the source is ordinary and the link sits at the name the copy writes to.
    Link(destination + "\\body.geo");
    try {
        CopyFolderFiles(source, destination);
        // Either the link is replaced by a real file holding the copied content, or the copy fails
        // naming the destination link; in both cases the target keeps "keep".
        EXPECT_EQ(ReadFile(destination + "\\body.geo"), "stock body");
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("\"" + destination + "\\body.geo\""), std::string::npos) << error.what();
    }
    ExpectTargetUntouched();
}

// The lambda turns each case's name field into the test's name suffix.
INSTANTIATE_TEST_SUITE_P(Links, UnixLinkTest,
                         testing::Values(UnixLinkCase{"ToAFile", false, false}, UnixLinkCase{"ToAFolder", true, false},
                                         UnixLinkCase{"ToAnEmptyFolder", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CopyForms {
    // Suffix appended to the source path, "" or "\\", as in the three combinations below.
    const char* sourceEnd;
    const char* destinationEnd;
};

class CopyFolderFilesTest : public FileOpsTest, public testing::WithParamInterface<CopyForms> {};

TEST_P(CopyFolderFilesTest, CopiesOrdinaryFilesAndReplacesTheirNamesakes) {
    std::string source = temp / "cd\\z8", destination = temp / "game\\z8";
    WriteFile(source + "\\body.geo", "new body");
    WriteFile(source + "\\skin.tga", "new skin");
    WriteFile(source + "\\hidden.dat", "h");
    WriteFile(source + "\\system.dat", "s");
    WriteFile(source + "\\sub\\inner.txt", "i");
    // A read-only source and a read-only destination namesake check that the copy can both read
    // and overwrite such files.
    SetAttributes(source + "\\body.geo", FILE_ATTRIBUTE_READONLY);
    SetAttributes(source + "\\hidden.dat", FILE_ATTRIBUTE_HIDDEN);
    SetAttributes(source + "\\system.dat", FILE_ATTRIBUTE_SYSTEM);
    WriteFile(destination + "\\body.geo", "old body");
    SetAttributes(destination + "\\body.geo", FILE_ATTRIBUTE_READONLY);
    // Differs from skin.tga only in case, so it must be taken as the same file and replaced.
    WriteFile(destination + "\\SKIN.TGA", "old skin");
    WriteFile(destination + "\\other.txt", "stays");

    std::vector<std::string> told;
    CopyFolderFiles(source + GetParam().sourceEnd, destination + GetParam().destinationEnd,
                    [&](const std::string& file) { told.push_back(file); });

    EXPECT_EQ(host.pumps, 2);
    std::sort(told.begin(), told.end());
    // Only ordinary top-level files are copied and reported: the hidden and system files and the
    // subfolder are left out.
    EXPECT_EQ(told, (std::vector<std::string>{"body.geo", "skin.tga"}));
    std::vector<std::string> files = FilesIn(destination);
    // Either spelling of the overwritten file may stay.
    std::replace(files.begin(), files.end(), std::string("SKIN.TGA"), std::string("skin.tga"));
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"body.geo", "other.txt", "skin.tga"}));
    EXPECT_EQ(ReadFile(destination + "\\body.geo"), "new body");
    EXPECT_EQ(ReadFile(destination + "\\skin.tga"), "new skin");
    // Copies come out with normal attributes even though both the source and the replaced file
    // were read-only.
    EXPECT_TRUE(HasNormalAttributes(destination + "\\body.geo"));
    EXPECT_TRUE(HasNormalAttributes(destination + "\\skin.tga"));
    EXPECT_FALSE(Exists(destination + "\\sub"));
}

// The copy words no notice of its own: what is up stays up.
TEST_F(FileOpsTest, CopyFolderFilesLeavesTheNoticeAsItWas) {
    WriteFile(temp / "cardata\\blank\\a.txt", "a");
    MakeFolders(temp / "game");
    ShowStatus("Applying changes...");
    // Copies into the game folder while a status notice is already up.
    CopyFolderFiles(temp / "cardata\\blank", temp / "game");
    EXPECT_TRUE(NoticeVisible());
    EXPECT_EQ(ShownNotice(), "Applying changes...");
    // Takes the notice down again so that it does not remain shown after this test.
    HideStatus();
}

INSTANTIATE_TEST_SUITE_P(TrailingBackslash, CopyFolderFilesTest,
                         testing::Values(CopyForms{"", ""}, CopyForms{"\\", "\\"}, CopyForms{"", "\\"}));

// Pending events run before a file once 10 ms have passed since the copy
// began or since they last ran (the fake clock moves at each reading).
TEST_F(FileOpsTest, CopyFolderFilesLetsEventsRunEvery10Ms) {
    // Each pair is a clock step per reading and the expected number of pumps for four files: with
    // step 0, 10 ms never pass and events never run; with step 4, they run once in the whole copy;
    // with step 10, every check finds 10 ms gone, so events run before each of the four files.
    for (const auto& [step, pumps] : {std::pair{0ull, 0}, std::pair{4ull, 1}, std::pair{10ull, 4}}) {
        SCOPED_TRACE(step);
        for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) WriteFile(temp / "from\\" + name, name);
        MakeFolders(temp / "to");
        host.pumps = 0;
        host.millisecondStep = step;
        CopyFolderFiles(temp / "from", temp / "to");
        EXPECT_EQ(host.pumps, pumps);
        EXPECT_EQ(FilesIn(temp / "to").size(), 4u);
    }
}

TEST_F(FileOpsTest, DeleteFileQuietlyIgnoresEveryFailure) {
    WriteFile(temp / "copy.zip", "z");
    DeleteFileQuietly(temp / "copy.zip");
    EXPECT_FALSE(Exists(temp / "copy.zip"));
    // Deleting a file that is already gone, or an empty path, must raise nothing and ask the host
    // nothing.
    DeleteFileQuietly(temp / "copy.zip");
    DeleteFileQuietly("");
    EXPECT_TRUE(host.asked.empty());
}

TEST_F(FileOpsTest, RenameFolderMovesAFolderButNeverOverAnother) {
    WriteFile(temp / "new\\car.viv", "n");
    WriteFile(temp / "old\\car.viv", "o");
    // The destination already exists, so the rename throws instead of merging or replacing.
    EXPECT_THROW(RenameFolder(temp / "new", temp / "old"), SystemError);
    // Trailing backslashes are accepted on either side; afterwards the two folders have traded
    // names.
    RenameFolder(temp / "old", temp / "gone\\");
    RenameFolder(temp / "new\\", temp / "old");
    EXPECT_EQ(ReadFile(temp / "old\\car.viv"), "n");
    EXPECT_EQ(ReadFile(temp / "gone\\car.viv"), "o");
}

TEST_F(FileOpsTest, TempPathRemovesWhatItGuardsUnlessKept) {
    WriteFile(temp / "copy.zip", "z");
    WriteFile(temp / "store\\sub\\car.viv", "c");
    WriteFile(temp / "kept.zip", "k");
    {
        // Each guard removes its file or folder, with everything inside, when it goes out of
        // scope.
        TempPath file(temp / "copy.zip", TempPath::Kind::File);
        TempPath folder(temp / "store", TempPath::Kind::Folder);
        TempPath kept(temp / "kept.zip", TempPath::Kind::File);
        TempPath missing(temp / "never-made", TempPath::Kind::Folder);  // nothing to remove is no failure
        kept.Keep();
        // Keep gives up the guard and clears the path, so that kept.zip survives the scope.
        EXPECT_EQ(kept.Path(), "");
    }
    EXPECT_FALSE(Exists(temp / "copy.zip"));
    EXPECT_FALSE(Exists(temp / "store"));
    EXPECT_EQ(ReadFile(temp / "kept.zip"), "k");
}

TEST_F(FileOpsTest, TempPathHandsItsGuardOnAndRemovesNowWhenAsked) {
    WriteFile(temp / "one\\a.txt", "1");
    WriteFile(temp / "two\\b.txt", "2");
    TempPath moved;
    {
        TempPath one(temp / "one", TempPath::Kind::Folder);
        // Moving hands the guard on: the moved-from guard holds no path, so leaving the scope
        // removes nothing.
        moved = std::move(one);
        EXPECT_EQ(one.Path(), "");
    }
    EXPECT_TRUE(Exists(temp / "one\\a.txt"));
    moved = TempPath(temp / "two", TempPath::Kind::Folder);  // the guard it held before goes at once
    EXPECT_FALSE(Exists(temp / "one"));
    // Remove deletes at once instead of waiting for destruction.
    moved.Remove();
    EXPECT_FALSE(Exists(temp / "two"));
    // Unlike destruction, an explicit Remove of something that is not there throws.
    EXPECT_THROW(TempPath(temp / "never-made", TempPath::Kind::Folder).Remove(), SystemError);
}

// Another program that reads the file for a moment does not make the
// replacing fail; one that keeps it open does, naming the file.
TEST_F(FileOpsTest, ReplaceFileContentWaitsForAReaderToLetGo) {
    std::string path = temp / "vantrell.car.cfg";
    WriteFile(path, "old");
    // Full sharing stands in for another program reading the file; a thread closes it after 200
    // ms, so the replacement must keep retrying at least that long.
    HANDLE reader = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    std::thread letGo([reader] {
        Sleep(200);
        CloseHandle(reader);
    });
    EXPECT_NO_THROW(ReplaceFileContent(path, "new"));
    letGo.join();
    EXPECT_EQ(ReadFile(path), "new");

    // This time the reader stays open until after the replacement has been tried.
    reader = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    try {
        ReplaceFileContent(path, "newer");
        // A system that replaces open files (POSIX semantics) has nothing to wait for.
        EXPECT_EQ(ReadFile(path), "newer");
    } catch (const SystemError& failure) {
        EXPECT_NE(std::string(failure.what()).find(path), std::string::npos) << failure.what();
        EXPECT_EQ(ReadFile(path), "new");
        // A failed replacement keeps the old content and leaves no temporary file beside it.
        EXPECT_EQ(FilesIn(temp.Path()), std::vector<std::string>{"vantrell.car.cfg"});
    }
    CloseHandle(reader);
}

// Another program may plant a hard link, or a file, at any name it can
// foresee beside a database file: the file it points to is never written, and
// the replacement still happens.
TEST_F(FileOpsTest, ReplaceFileContentWritesNoFileThatWasThere) {
    std::string path = temp / "vantrell.car.cfg", victim = temp / "victim.txt";
    WriteFile(path, "old");
    WriteFile(victim, "victim");
    // Hard links to victim.txt are planted at names a replacement might use for its temporary
    // file.
    for (const char* name : {"vantrell.car.cfg.new", "vantrell.car.cfg.tmp", "vantrell.car.cfg.vtz0.tmp"})
        ASSERT_TRUE(CreateHardLinkA((temp / name).c_str(), victim.c_str(), nullptr)) << name;
    ReplaceFileContent(path, "new");
    EXPECT_EQ(ReadFile(path), "new");
    EXPECT_EQ(ReadFile(victim), "victim");
    // Five files remain: the database file, the victim and the three planted links, so the planted
    // names are neither written nor removed.
    EXPECT_EQ(FilesIn(temp.Path()).size(), 5u);
}

// The temporary files of replacements cut short go at the next start; no
// other file does.
TEST_F(FileOpsTest, LeftTemporariesOfAFileAreDeleted) {
    std::string path = temp / "vantrell.car.cfg";
    for (const char* name : {"vantrell.car.cfg", "vantrell.car.cfg.vtz0123456789abcdef.tmp",
                             "vantrell.car.cfg.vtzfedcba9876543210.tmp", "vantrell.car.cfg.tmp", "other.vtz01.tmp"})
        WriteFile(temp / name, "x");
    // Only files named after this path with a .vtz...tmp ending go; a plain .tmp and another
    // file's .vtz temporary stay.
    DeleteLeftTemporaries(path);
    EXPECT_EQ(FilesIn(temp.Path()),
              (std::vector<std::string>{"other.vtz01.tmp", "vantrell.car.cfg", "vantrell.car.cfg.tmp"}));
}

TEST_F(FileOpsTest, SingleFileAndFolderOperations) {
    WriteFile(temp / "a.txt", "a");
    EXPECT_FALSE(NothingAt(temp / "a.txt"));
    EXPECT_TRUE(NothingAt(temp / "c.txt"));
    EXPECT_FALSE(FolderExists(temp / "a.txt"));
    // Returns true only when it made the folder itself.
    EXPECT_TRUE(CreateFolderIfFree(temp / "d", "Could not create the test folder"));
    EXPECT_TRUE(FolderExists(temp / "d"));
    // A folder or a file already at the name gives false, not an error.
    EXPECT_FALSE(CreateFolderIfFree(temp / "d", "Could not create the test folder"));
    EXPECT_FALSE(CreateFolderIfFree(temp / "a.txt", "Could not create the test folder"));
    try {
        CreateFolderIfFree(temp / "no\\such\\parent", "Could not create the test folder");
        FAIL() << "no error";
    } catch (const SystemError& error) {
        // A missing parent throws, with the given message followed by the quoted path.
        EXPECT_NE(std::string(error.what()).find("Could not create the test folder \"" + temp / "no\\such\\parent"),
                  std::string::npos)
            << error.what();
    }
}

// Written files go to the disk through the handles that wrote them, each as
// a step of its own, in the order they were written, a forgotten one not at
// all; every handle is closed afterwards, and a file that cannot be written is
// named.
std::vector<std::pair<FileStep, std::string>> gSteps;

// Listener for file steps; it keeps the step and the path and ignores the third argument.
void RecordStep(FileStep step, const std::string& path, const std::string&) { gSteps.emplace_back(step, path); }

// Writes the file first, then reopens it with the requested access, wrapped in a ScopedFile that
// the flush list takes over.
ScopedFile WrittenFile(const std::string& path, DWORD access) {
    WriteFile(path, "data of " + path);
    return ScopedFile(CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
}

TEST_F(FileOpsTest, UnflushedFilesGoToTheDiskInTurnAndAreClosed) {
    std::vector<std::string> names;
    for (const char* name : {"b.geo", "a.ini", "c.tga"}) names.push_back(temp / name);
    gSteps.clear();
    ListenToFileSteps(RecordStep);
    UnflushedFiles files;
    for (const std::string& name : names) files.Add(name, WrittenFile(name, GENERIC_WRITE));
    // The forgotten file must produce no flush step, while the other two must flush in the order
    // they were added.
    files.Forget(names[1]);
    files.FlushAll();
    ListenToFileSteps(nullptr);
    EXPECT_EQ(gSteps, (std::vector<std::pair<FileStep, std::string>>{{FileStep::FlushFile, names[0]},
                                                                      {FileStep::FlushFile, names[2]}}));
    for (const std::string& name : names) {
        // Every name, the forgotten one included, must open through LockedFile, showing that no
        // handle is still held after FlushAll.
        EXPECT_TRUE(LockedFile(name).IsOpen()) << name << " is still held";
        EXPECT_EQ(ReadFile(name), "data of " + name);
    }

    UnflushedFiles failing;
    failing.Add(names[0], WrittenFile(names[0], GENERIC_WRITE));
    // Flushing needs write access, so this handle fails and the error must quote its path.
    failing.Add(names[1], WrittenFile(names[1], GENERIC_READ));  // no flush through a reading handle
    try {
        failing.FlushAll();
        FAIL() << "the flush through a reading handle went through";
    } catch (const SystemError& error) {
        EXPECT_NE(std::string(error.what()).find("\"" + names[1] + "\""), std::string::npos) << error.what();
    }
}

}  // namespace
