/*
 * Tests the file helpers against a real temporary folder through the Win32 API: deleting a folder
 * tree, copying a folder's files, picking a free temporary archive name, quiet deletion and
 * renaming folders. Local helpers build what that code must cope with: attribute-laden files,
 * junctions or symbolic links, a temp folder with nearly every candidate name taken, and a TEMP
 * variable changed for one test. Under Wine, some helpers run shell commands and translate paths
 * through wine_get_unix_file_name. NoticeRecorder captures every text the status notice shows,
 * since the copy changes it faster than a test could read.
 */
#include <windows.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <regex>

#include "database/FileOps.h"
#include "startup/Errors.h"
#include "startup/frmStatus.h"
#include "support/FakeHost.h"
#include "support/TempFolder.h"

namespace {

// The result is INVALID_FILE_ATTRIBUTES when the path does not exist.
DWORD Attributes(const std::string& path) { return GetFileAttributesA(path.c_str()); }

void SetAttributes(const std::string& path, DWORD attributes) { SetFileAttributesA(path.c_str(), attributes); }

// Wine shows a file without attributes as archive.
bool HasNormalAttributes(const std::string& path) {
    // Copies must lose the read-only, hidden and system bits, and either value counts as plain.
    DWORD attributes = Attributes(path);
    return attributes == FILE_ATTRIBUTE_NORMAL || attributes == FILE_ATTRIBUTE_ARCHIVE;
}

std::string StatusText() {
    // The status label is the first child of the status window. Text beyond 255 characters is cut
    // off by the buffer.
    HWND label = GetWindow(StatusWindowHandle(), GW_CHILD);
    char text[256] = "";
    GetWindowTextA(label, text, sizeof text);
    return text;
}

// The result is also false when the status window was never made.
bool StatusVisible() { return StatusWindowHandle() && IsWindowVisible(StatusWindowHandle()); }

// Records every text the status notice shows while it lives.
class NoticeRecorder {
public:
    NoticeRecorder() {
        // Showing and then hiding the notice makes the status window and its label exist without
        // leaving them visible, so the label can be hooked before the test runs.
        ShowStatus("#");
        HideStatus();
        label_ = GetWindow(StatusWindowHandle(), GW_CHILD);
        // Proc reaches the recorder only through this static pointer, so one recorder at a time
        // can be live.
        recorder_ = this;
        // The label's window procedure is swapped for Proc, and the old one is kept for forwarding
        // and restoring.
        original_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(label_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NoticeRecorder::Proc)));
    }
    ~NoticeRecorder() {
        // The original procedure goes back, so later tests get an unhooked label.
        SetWindowLongPtrA(label_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
        recorder_ = nullptr;
    }
    std::vector<std::string> notices;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // Each WM_SETTEXT text is recorded before the call is passed on, so the label still shows
        // it.
        if (message == WM_SETTEXT) recorder_->notices.emplace_back(reinterpret_cast<const char*>(lParam));
        return CallWindowProcA(recorder_->original_, window, message, wParam, lParam);
    }
    static inline NoticeRecorder* recorder_ = nullptr;
    HWND label_;
    WNDPROC original_;
};


// Returns the Unix path Wine maps a Windows path to, or an empty string when the export is absent,
// as outside Wine.
std::string UnixPath(const std::string& path) {
    using ToUnix = char*(CDECL*)(const WCHAR*);
    auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("kernel32"), "wine_get_unix_file_name")));
    if (!toUnix) return {};
    // The path is widened byte by byte, so it must be ASCII.
    std::wstring wide(path.begin(), path.end());
    char* unix = toUnix(wide.c_str());
    std::string result = unix ? unix : "";
    // The returned buffer lives on the process heap and is freed here.
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

// Runs a shell command of the machine under Wine (which starts its ELF programs
// too, but does not wait for them) and waits until it has finished; false when
// it cannot be run.
bool RunUnixCommand(const std::string& command, const std::string& scratchFolder) {
    std::string marker = scratchFolder + "unix-command-done";
    // The command ends by touching a marker file, so its finishing can be seen from the Windows
    // side.
    std::string commandLine = "/bin/sh -c \"" + command + "; touch '" + UnixPath(marker) + "'\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // The loop polls up to 2000 times at 5 ms, about 10 seconds. The result is whether the marker
    // appeared and could be deleted, so a timeout gives false.
    for (int wait = 0; wait < 2000 && GetFileAttributesA(marker.c_str()) == INVALID_FILE_ATTRIBUTES; ++wait) Sleep(5);
    return DeleteFileA(marker.c_str());
}

// A junction through FSCTL_SET_REPARSE_POINT; Wine 8 does not support that, but
// shows a Unix symbolic link to a folder as a reparse point, so there the link
// is made with ln.
bool MakeFolderLink(const std::string& link, const std::string& target, const std::string& scratchFolder) {
    // This is the reparse data for a mount point: tag, sizes and offsets, then the substitute
    // name, its null and an empty print name.
    struct MountPoint {
        DWORD tag;
        WORD dataLength, reserved, substituteOffset, substituteLength, printOffset, printLength;
        WCHAR names[2 * MAX_PATH + 8];
    } request{};
    std::wstring substitute = L"\\??\\" + std::wstring(target.begin(), target.end());
    WORD bytes = static_cast<WORD>(substitute.size() * sizeof(WCHAR));
    // The copy includes the terminating null.
    std::memcpy(request.names, substitute.c_str(), bytes + sizeof(WCHAR));
    request.tag = IO_REPARSE_TAG_MOUNT_POINT;
    request.substituteLength = bytes;
    request.printOffset = bytes + sizeof(WCHAR);
    request.dataLength = static_cast<WORD>(8 + bytes + 2 * sizeof(WCHAR));
    // A junction is set on an existing empty folder.
    CreateDirectoryA(link.c_str(), nullptr);
    // FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened. FILE_FLAG_OPEN_REPARSE_POINT makes the
    // handle refer to the link itself.
    HANDLE handle = CreateFileA(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    DWORD returned;
    bool made = handle != INVALID_HANDLE_VALUE &&
                DeviceIoControl(handle, FSCTL_SET_REPARSE_POINT, &request, request.dataLength + 8, nullptr, 0,
                                &returned, nullptr);
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    if (made) return true;
    // The empty folder is removed so that ln can put the link in its place.
    RemoveDirectoryA(link.c_str());
    // The new entry must show the reparse-point bit. The separate INVALID_FILE_ATTRIBUTES check is
    // needed because that value has every bit set.
    return RunUnixCommand("ln -s '" + UnixPath(target) + "' '" + UnixPath(link) + "'", scratchFolder) &&
           (Attributes(link) & FILE_ATTRIBUTE_REPARSE_POINT) && Attributes(link) != INVALID_FILE_ATTRIBUTES;
}

// Empty files "vantrell<n>.zip" for n = 1 to 9999 but `skipped`. Wine creates a
// new name slowly in a large folder, so under Wine the machine's tools make them.
void MakeTempNames(const std::string& folder, int skipped) {
    std::string unixFolder = UnixPath(folder);
    // seq gives 1 to 9999, grep -vx drops exactly the skipped number, and sed forms each file
    // name. With 4711 skipped, only vantrell4711.zip stays free.
    if (!unixFolder.empty() &&
        RunUnixCommand("cd '" + unixFolder + "' && seq 1 9999 | grep -vx " + std::to_string(skipped) +
                           " | sed 's/.*/vantrell&.zip/' | xargs touch",
                       folder))
        return;
    // CREATE_NEW leaves any existing file untouched.
    for (int number = 1; number < 10000; ++number)
        if (number != skipped)
            CloseHandle(CreateFileA((folder + "vantrell" + std::to_string(number) + ".zip").c_str(), GENERIC_WRITE, 0,
                                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
}

void RemoveFolderLink(const std::string& link, const std::string& scratchFolder) {
    // RemoveDirectory takes a junction away without touching its target. Where it fails, rm -f
    // removes the Unix link itself.
    if (!RemoveDirectoryA(link.c_str())) RunUnixCommand("rm -f '" + UnixPath(link) + "'", scratchFolder);
}

class FileOpsTest : public testing::Test {
protected:
    FakeHost host;
    TempFolder temp;
};

// The parameter is the suffix appended to the tree path: nothing or a backslash.
class DeleteFolderTreeTest : public FileOpsTest, public testing::WithParamInterface<const char*> {};

// The tree holds read-only, hidden and system files, nested folders and an empty folder. All of it
// must go, while the parent stays.
TEST_P(DeleteFolderTreeTest, RemovesEverythingWhateverTheAttributes) {
    std::string tree = temp / "tree";
    WriteFile(tree + "\\plain.txt", "1");
    WriteFile(tree + "\\readonly.txt", "2");
    WriteFile(tree + "\\hidden.txt", "3");
    WriteFile(tree + "\\system.txt", "4");
    WriteFile(tree + "\\a\\b\\c\\deep.txt", "5");
    WriteFile(tree + "\\a\\sibling\\locked.txt", "6");
    MakeFolders(tree + "\\empty");
    SetAttributes(tree + "\\readonly.txt", FILE_ATTRIBUTE_READONLY);
    SetAttributes(tree + "\\hidden.txt", FILE_ATTRIBUTE_HIDDEN);
    SetAttributes(tree + "\\system.txt", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY);
    SetAttributes(tree + "\\a\\sibling\\locked.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    DeleteFolderTree(tree + GetParam());
    EXPECT_FALSE(Exists(tree));
    EXPECT_TRUE(Exists(temp.Path()));
}

INSTANTIATE_TEST_SUITE_P(TrailingBackslash, DeleteFolderTreeTest, testing::Values("", "\\"));

// A missing folder raises a SystemError naming the quoted path. An empty path raises one too.
TEST_F(FileOpsTest, DeleteFolderTreeFailsOnAMissingFolder) {
    try {
        DeleteFolderTree(temp / "missing");
        FAIL() << "no error";
    } catch (const SystemError& error) {
        EXPECT_NE(std::string(error.what()).find("\"" + temp / "missing" + "\""), std::string::npos);
    }
    EXPECT_THROW(DeleteFolderTree(""), SystemError);
}

// The target's file must survive both a link inside the tree and a link given as the tree itself.
TEST_F(FileOpsTest, DeleteFolderTreeNeverFollowsALink) {
    std::string target = temp / "target", tree = temp / "tree";
    WriteFile(target + "\\precious.txt", "keep");
    WriteFile(tree + "\\own.txt", "go");
    ASSERT_TRUE(MakeFolderLink(tree + "\\link", target, temp.Path())) << "no junction or symbolic link could be made";
    ASSERT_TRUE(MakeFolderLink(temp / "toplink", target, temp.Path()));
    // Where the system cannot remove the link itself (Wine 8), the failure is reported instead.
    try {
        DeleteFolderTree(tree);
        EXPECT_FALSE(Exists(tree));
    } catch (const SystemError& error) {
        EXPECT_NE(std::string(error.what()).find(tree + "\\link"), std::string::npos);
        RemoveFolderLink(tree + "\\link", temp.Path());
    }
    try {
        // The link is given with a trailing backslash here.
        DeleteFolderTree(temp / "toplink\\");
        EXPECT_FALSE(Exists(temp / "toplink"));
    } catch (const SystemError&) {
        RemoveFolderLink(temp / "toplink", temp.Path());
    }
    EXPECT_EQ(ReadFile(target + "\\precious.txt"), "keep");
}

struct CopyForms {
    const char* sourceEnd;
    const char* destinationEnd;
};

class CopyFolderFilesTest : public FileOpsTest, public testing::WithParamInterface<CopyForms> {};

// Hidden and system source files, and the subfolder, are not copied. The read-only namesake is
// overwritten, the upper-case namesake is replaced, and other.txt stays.
TEST_P(CopyFolderFilesTest, CopiesOrdinaryFilesAndReplacesTheirNamesakes) {
    std::string source = temp / "cd\\z8", destination = temp / "game\\z8";
    WriteFile(source + "\\body.geo", "new body");
    WriteFile(source + "\\skin.tga", "new skin");
    WriteFile(source + "\\hidden.dat", "h");
    WriteFile(source + "\\system.dat", "s");
    WriteFile(source + "\\sub\\inner.txt", "i");
    SetAttributes(source + "\\body.geo", FILE_ATTRIBUTE_READONLY);
    SetAttributes(source + "\\hidden.dat", FILE_ATTRIBUTE_HIDDEN);
    SetAttributes(source + "\\system.dat", FILE_ATTRIBUTE_SYSTEM);
    WriteFile(destination + "\\body.geo", "old body");
    SetAttributes(destination + "\\body.geo", FILE_ATTRIBUTE_READONLY);
    WriteFile(destination + "\\SKIN.TGA", "old skin");
    WriteFile(destination + "\\other.txt", "stays");

    NoticeRecorder recorder;
    CopyFolderFiles(source + GetParam().sourceEnd, destination + GetParam().destinationEnd, "z8");

    // The two copied files produce two pumps.
    EXPECT_EQ(host.pumps, 2);
    // Sorting removes the listing order. Each notice uses the source's file name and the car name.
    std::sort(recorder.notices.begin(), recorder.notices.end());
    EXPECT_EQ(recorder.notices,
              (std::vector<std::string>{"Copying file body.geo for 'z8'...", "Copying file skin.tga for 'z8'..."}));
    EXPECT_FALSE(StatusVisible());
    std::vector<std::string> files = FilesIn(destination);
    // Either spelling of the overwritten file may stay.
    std::replace(files.begin(), files.end(), std::string("SKIN.TGA"), std::string("skin.tga"));
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"body.geo", "other.txt", "skin.tga"}));
    EXPECT_EQ(ReadFile(destination + "\\body.geo"), "new body");
    EXPECT_EQ(ReadFile(destination + "\\skin.tga"), "new skin");
    EXPECT_TRUE(HasNormalAttributes(destination + "\\body.geo"));
    EXPECT_TRUE(HasNormalAttributes(destination + "\\skin.tga"));
    EXPECT_FALSE(Exists(destination + "\\sub"));
}

INSTANTIATE_TEST_SUITE_P(TrailingBackslash, CopyFolderFilesTest,
                         testing::Values(CopyForms{"", ""}, CopyForms{"\\", "\\"}, CopyForms{"", "\\"}));

// With no destination folder, the error names the destination file, and the notice is hidden even
// on failure.
TEST_F(FileOpsTest, CopyFolderFilesNamesTheFileItCannotCopyAndHidesTheNotice) {
    WriteFile(temp / "from\\car.ini", "new");
    try {
        CopyFolderFiles(temp / "from", temp / "missing", "f50");
        FAIL() << "no error";
    } catch (const SystemError& error) {
        EXPECT_NE(std::string(error.what()).find(temp / "missing\\car.ini"), std::string::npos);
    }
    EXPECT_FALSE(StatusVisible());
}

// An empty source copies nothing, pumps nothing and still hides the notice shown before.
TEST_F(FileOpsTest, CopyFolderFilesFromAnEmptyFolderStillHidesTheNotice) {
    MakeFolders(temp / "cardata\\blank");
    MakeFolders(temp / "game");
    ShowStatus("Applying changes...");
    CopyFolderFiles(temp / "cardata\\blank", temp / "game", "z8");
    EXPECT_FALSE(StatusVisible());
    EXPECT_EQ(host.pumps, 0);

    ShowStatus("Applying changes...");
    WriteFile(temp / "cardata\\blank\\a.txt", "a");
    // With an empty car name, no per-file notice is shown and the earlier notice is left visible
    // with its text.
    CopyFolderFiles(temp / "cardata\\blank", temp / "game", "");
    EXPECT_TRUE(StatusVisible());
    EXPECT_EQ(StatusText(), "Applying changes...");
    HideStatus();
}

// Sets TEMP for an object's lifetime. When destroyed, it restores the old value, or removes the
// variable if it was unset before.
class TempVariable {
public:
    explicit TempVariable(const char* value) {
        char old[MAX_PATH];
        // A result of 0 means TEMP was unset.
        DWORD length = GetEnvironmentVariableA("TEMP", old, sizeof old);
        had_ = length > 0;
        old_.assign(old, length);
        SetEnvironmentVariableA("TEMP", value);
    }
    ~TempVariable() { SetEnvironmentVariableA("TEMP", had_ ? old_.c_str() : nullptr); }

private:
    bool had_;
    std::string old_;
};

struct TempCase {
    const char* temp;    // TEMP, or nullptr for unset
    const char* folder;  // where the name must lie
};

class MakeTempArchiveNameTest : public FileOpsTest, public testing::WithParamInterface<TempCase> {};

TEST_P(MakeTempArchiveNameTest, FormsTheNameInTheTempFolder) {
    TempVariable variable(GetParam().temp);
    std::string name = MakeTempArchiveName();
    // Backslash, dot and dollar in the folder are escaped. The name must then be vantrell with 0
    // or 1 to 9999, without leading zeros, and ".zip".
    EXPECT_TRUE(std::regex_match(name, std::regex(std::regex_replace(std::string(GetParam().folder),
                                                                     std::regex(R"([\\.$])"), R"(\$&)") +
                                                  R"(vantrell(0|[1-9][0-9]{0,3})\.zip)")))
        << name;
}

// TEMP with or without a trailing backslash gives the same folder. An unset TEMP puts the name
// after a lone backslash.
INSTANTIATE_TEST_SUITE_P(Temp, MakeTempArchiveNameTest,
                         testing::Values(TempCase{"C:\\temp\\", "C:\\temp\\"}, TempCase{"C:\\temp", "C:\\temp\\"},
                                         TempCase{nullptr, "\\"}));

// Names 1 to 9999 except 4711 are files, and 0 is a folder, so 4711 is the one free name of the
// 10,000. Once a hidden file takes it too, the search fails with "All 10,000 names".
TEST_F(FileOpsTest, MakeTempArchiveNameTriesEveryNameOnceAndThenFails) {
    TempVariable variable(temp.Path().c_str());
    std::string free = temp / "vantrell4711.zip";
    MakeTempNames(temp.Path(), 4711);
    ASSERT_TRUE(Exists(temp / "vantrell1.zip") && Exists(temp / "vantrell9999.zip"));
    MakeFolders(temp / "vantrell0.zip");  // a folder takes a name too
    EXPECT_EQ(MakeTempArchiveName(), free);

    WriteFile(free, "");
    SetAttributes(free, FILE_ATTRIBUTE_HIDDEN);  // so does a hidden file
    try {
        MakeTempArchiveName();
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("All 10,000 names"), std::string::npos) << error.what();
    }
}

// The file is deleted, then deleting it again and deleting an empty path neither throw nor ask the
// user anything.
TEST_F(FileOpsTest, DeleteFileQuietlyIgnoresEveryFailure) {
    WriteFile(temp / "copy.zip", "z");
    DeleteFileQuietly(temp / "copy.zip");
    EXPECT_FALSE(Exists(temp / "copy.zip"));
    DeleteFileQuietly(temp / "copy.zip");
    DeleteFileQuietly("");
    EXPECT_TRUE(host.asked.empty());
}

// Renaming onto an existing folder raises a SystemError. A trailing backslash on either side is
// accepted, and the contents move with their folder.
TEST_F(FileOpsTest, RenameFolderMovesAFolderButNeverOverAnother) {
    WriteFile(temp / "new\\car.viv", "n");
    WriteFile(temp / "old\\car.viv", "o");
    EXPECT_THROW(RenameFolder(temp / "new", temp / "old"), SystemError);
    RenameFolder(temp / "old", temp / "gone\\");
    RenameFolder(temp / "new\\", temp / "old");
    EXPECT_EQ(ReadFile(temp / "old\\car.viv"), "n");
    EXPECT_EQ(ReadFile(temp / "gone\\car.viv"), "o");
}

}  // namespace
