/*
 * Provides the test folders and ANSI file helpers, plus a wide-character pair for UTF-8 paths.
 * TempFolder picks an unused numbered folder under the temporary folder and removes its whole tree
 * through RemoveTree. WriteFile and CopyFileToUtf8Path create missing parent folders first; the
 * listing helpers share ListFolder and sort what they keep; FixturePath and SourcePath turn Unix
 * paths from environment variables into drive Z: paths.
 */
#include "support/TempFolder.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "platform/Text.h"
#include "platform/Unicode.h"
#include "support/UnixTools.h"

namespace {

// Throws when the variable is unset; a value "/srv/f" with "a.bin" gives "Z:\srv\f\a.bin".
std::string WindowsPathOf(const char* variable, const std::string& relative) {
    const char* unixPath = std::getenv(variable);
    if (!unixPath) throw std::runtime_error(std::string(variable) + " is not set");
    return WindowsPath(std::string(unixPath) + "/" + relative);
}

// The names of the entries that `wanted` accepts, sorted.
template <class Wanted>
std::vector<std::string> SortedNames(const std::string& folder, Wanted wanted) {
    std::vector<std::string> names;
    for (const FolderEntry& entry : ListFolder(folder))
        if (wanted(entry)) names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TempFolder::TempFolder() {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    // The counter is shared by all instances in the process, and a name already taken moves on to
    // the next number; with process 1234 the first folder is vt1234_1.
    static unsigned counter = 0;
    for (;;) {
        path_ = std::string(base) + "vt" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++counter) +
                "\\";
        if (CreateDirectoryA(path_.c_str(), nullptr)) break;
        if (GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("cannot create " + path_);
    }
}

TempFolder::~TempFolder() { RemoveTree(path_); }

void MakeFolders(const std::string& path) {
    // Searching from index 3 skips the drive root "C:\": "C:\a\b" creates "C:\a", then the last
    // call makes "C:\a\b". Failures for folders that exist are ignored.
    for (std::size_t slash = path.find('\\', 3); slash != std::string::npos; slash = path.find('\\', slash + 1))
        CreateDirectoryA(path.substr(0, slash).c_str(), nullptr);
    CreateDirectoryA(path.c_str(), nullptr);
}

void WriteFile(const std::string& path, const std::string& content) {
    MakeFolders(path.substr(0, path.find_last_of('\\')));
    // Clearing the attributes lets CREATE_ALWAYS replace a read-only file, such as the sample
    // CD's.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot write " + path);
    DWORD written;
    ::WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(file);
}

std::string ReadFile(const std::string& path) {
    // The share flags let it read a file that is still held open elsewhere; it reads 8 KB at a
    // time until a read gives nothing.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot read " + path);
    std::string content;
    char buffer[8192];
    DWORD got;
    while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) content.append(buffer, got);
    CloseHandle(file);
    return content;
}

// True for a folder as well as a file.
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool FolderEntry::IsFolder() const { return attributes & FILE_ATTRIBUTE_DIRECTORY; }

std::vector<FolderEntry> ListFolder(const std::string& folder) {
    std::vector<FolderEntry> entries;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((WithTrailingBackslash(folder) + "*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return entries;
    do {
        std::string name = found.cFileName;
        if (name != "." && name != "..") entries.push_back({name, found.dwFileAttributes});
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return entries;
}

std::vector<std::string> FilesIn(const std::string& folder) {
    return SortedNames(folder, [](const FolderEntry& entry) { return !entry.IsFolder(); });
}

std::vector<std::string> FoldersIn(const std::string& folder) {
    return SortedNames(folder, [](const FolderEntry& entry) { return entry.IsFolder(); });
}

std::vector<std::string> EntriesIn(const std::string& folder) {
    return SortedNames(folder, [](const FolderEntry&) { return true; });
}

void RemoveTree(const std::string& path) {
    std::string base = WithTrailingBackslash(path);
    for (const FolderEntry& entry : ListFolder(base)) {
        std::string child = base + entry.name;
        // Attributes are cleared first so read-only entries can be deleted; a folder that is a
        // reparse point is removed as a link without descending, so its target is left alone.
        SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
        bool isLink = entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT;
        if (entry.IsFolder() && !isLink)
            RemoveTree(child);
        else if (entry.IsFolder())
            RemoveDirectoryA(child.c_str());
        else
            DeleteFileA(child.c_str());
    }
    RemoveDirectoryA(base.substr(0, base.size() - 1).c_str());
}

void CopyFileToUtf8Path(const std::string& source, const std::string& target) {
    std::wstring path = SystemPath(target);
    // The first folder to create ends after "\\?\C:\" (7 characters) when that prefix is present,
    // otherwise after "C:\" (3); the loop stops at the last backslash, so the file name never
    // becomes a folder.
    std::size_t first = path.starts_with(L"\\\\?\\") ? 7 : 3;
    for (std::size_t at = path.find(L'\\', first); at != std::wstring::npos; at = path.find(L'\\', at + 1))
        CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
    if (!CopyFileW(WideFromAnsi(source).c_str(), path.c_str(), FALSE))
        throw std::runtime_error("cannot copy " + source + ": error " + std::to_string(GetLastError()));
}

void RemoveUtf8Tree(const std::string& path) {
    std::string folder = path.ends_with('\\') ? path.substr(0, path.size() - 1) : path;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((SystemPath(folder + "\\*")).c_str(), &found);
    // more starts as whether the search opened, so an unlistable folder skips the loop and only
    // the final RemoveDirectoryW runs.
    for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &found)) {
        std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        std::string child;
        Utf8FromWide(WideFromUtf8(folder + "\\") + name, child);
        SetFileAttributesW(SystemPath(child).c_str(), FILE_ATTRIBUTE_NORMAL);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            RemoveUtf8Tree(child);
        else
            DeleteFileW(SystemPath(child).c_str());
    }
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
    RemoveDirectoryW(SystemPath(folder).c_str());
}

std::string FixturePath(const std::string& name) { return WindowsPathOf("VANTRELL_FIXTURES", name); }

std::string SourcePath(const std::string& relative) { return WindowsPathOf("VANTRELL_SOURCE", relative); }
