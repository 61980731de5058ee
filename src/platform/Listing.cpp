/*
 * Lists folder entries through FindFirstFileA and FindNextFileA, keeping each whose attributes the
 * selection takes (Takes). ListEntries is the core: ListNames keeps only its names, while
 * OrdinaryFileExists and FileExists look up one exact path with the same selections. SameFolder
 * opens both folders and compares volume and file index, falling back to the paths the system
 * resolves each handle to. Whether the program runs under Wine is checked once and cached, and
 * only CheckLinkRemovable asks.
 */
#include "platform/Listing.h"

#include <windows.h>

#include <stdexcept>

#include "platform/Errors.h"
#include "platform/FinalPath.h"
#include "platform/ScopedHandles.h"
#include "platform/Text.h"

namespace {

constexpr DWORD kHiddenOrSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

bool IsFolder(DWORD attributes) { return attributes & FILE_ATTRIBUTE_DIRECTORY; }

bool Selected(const WIN32_FIND_DATAA& found, Listing selection) { return Takes(selection, found.dwFileAttributes); }

}  // namespace

// A read-only file is taken by every selection; a hidden file only by EveryFile and Everything; a
// hidden folder only by Everything.
bool Takes(Listing selection, unsigned long attributes) {
    switch (selection) {
        case Listing::Ordinary:
            return !IsFolder(attributes) && !(attributes & kHiddenOrSystem);
        case Listing::EveryFile:
            return !IsFolder(attributes);
        case Listing::WithFolders:
            return !(attributes & kHiddenOrSystem);
        case Listing::Everything:
            return true;
    }
    // Reached only for a value outside the four enumerators.
    return false;
}

namespace {

bool FoundNothing(DWORD code) {
    // These codes mean nothing matched, not that listing failed.
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND || code == ERROR_NO_MORE_FILES;
}

// A name with wildcards is a pattern, never the name of an existing entry.
bool HasWildcard(const std::string& path) { return path.find_first_of("*?") != std::string::npos; }

bool FindExact(const std::string& path, WIN32_FIND_DATAA& found) {
    // An empty path answers false without asking the system, and a pattern such as "a*.txt" is
    // never taken as an existing name.
    if (path.empty() || HasWildcard(path)) return false;
    // The find handle closes at once; only `found` is kept.
    return ScopedFind(FindFirstFileA(path.c_str(), &found)).IsValid();
}

bool RunsUnderWine() {
    // Looked up once per process and cached in the static.
    static const bool wine = GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
}

ScopedFile OpenFolderToLookAt(const std::string& path) {
    // Access 0 with full sharing only lets the handle be queried, and blocks nobody else;
    // FILE_FLAG_BACKUP_SEMANTICS is what lets a folder be opened.
    return ScopedFile(CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

}  // namespace

bool ListedEntry::IsFolder() const { return ::IsFolder(attributes); }

void CheckLinkRemovable(const std::string& path) {
    // Outside Wine this returns without throwing.
    if (RunsUnderWine())
        throw std::runtime_error("Could not remove \"" + path +
                                 "\":\r\nIt is a symbolic link, and under Wine removing a link removes what it "
                                 "points to. Vantrell leaves both alone: please remove the link yourself and try again.");
}

std::vector<ListedEntry> ListEntries(const std::string& pattern, Listing selection) {
    std::vector<ListedEntry> entries;
    WIN32_FIND_DATAA found;
    ScopedFind find(FindFirstFileA(pattern.c_str(), &found));
    if (!find.IsValid()) {
        DWORD code = GetLastError();
        // A missing folder or a pattern without a match gives an empty list.
        if (FoundNothing(code)) return entries;
        throw SystemError("Could not list", pattern, code);
    }
    do {
        if (Selected(found, selection))
            entries.push_back({found.cFileName, found.dwFileAttributes,
                               (static_cast<unsigned long long>(found.nFileSizeHigh) << 32) | found.nFileSizeLow});
    } while (FindNextFileA(find.get(), &found));
    // FindNextFileA returns false both at the end and on an error; only ERROR_NO_MORE_FILES is the
    // end, and otherwise the entries collected so far are dropped.
    if (GetLastError() != ERROR_NO_MORE_FILES) ThrowLastError("Could not list", pattern);
    return entries;
}

std::vector<std::string> ListNames(const std::string& pattern, Listing selection) {
    std::vector<std::string> names;
    // The names are moved out of the temporary listing, not copied.
    for (ListedEntry& entry : ListEntries(pattern, selection)) names.push_back(std::move(entry.name));
    return names;
}

bool OrdinaryFileExists(const std::string& path) {
    WIN32_FIND_DATAA found;
    return FindExact(path, found) && Selected(found, Listing::Ordinary);
}

bool FileExists(const std::string& path) {
    WIN32_FIND_DATAA found;
    return FindExact(path, found) && Selected(found, Listing::EveryFile);
}

bool SameFolder(const std::string& one, const std::string& other) {
    ScopedFile first = OpenFolderToLookAt(one), second = OpenFolderToLookAt(other);
    if (!first.IsValid() || !second.IsValid()) return false;
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    if (GetFileInformationByHandle(first.get(), &a) && GetFileInformationByHandle(second.get(), &b) &&
        a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
        a.nFileIndexLow == b.nFileIndexLow && (a.nFileIndexHigh | a.nFileIndexLow) != 0)
        return true;
    // Under Wine a drive mapped onto a folder reports a volume of its own; the
    // path the system resolves both to still tells.
    try {
        // Compared without regard to case; when either final path cannot be had, the folders are
        // not taken as the same.
        return lstrcmpiA(FinalPath(first.get(), one).c_str(), FinalPath(second.get(), other).c_str()) == 0;
    } catch (const SystemError&) {
        return false;
    }
}
