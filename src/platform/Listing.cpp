#include "platform/Listing.h"

#include <windows.h>

#include "platform/Errors.h"
#include "platform/ScopedHandles.h"

namespace {

constexpr DWORD kHiddenOrSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

bool IsFolder(DWORD attributes) { return attributes & FILE_ATTRIBUTE_DIRECTORY; }

bool Selected(const WIN32_FIND_DATAA& found, Listing selection) {
    DWORD attributes = found.dwFileAttributes;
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
    return false;
}

bool FoundNothing(DWORD code) {
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND || code == ERROR_NO_MORE_FILES;
}

// A name with wildcards is a pattern, never the name of an existing entry.
bool HasWildcard(const std::string& path) { return path.find_first_of("*?") != std::string::npos; }

bool FindExact(const std::string& path, WIN32_FIND_DATAA& found) {
    if (path.empty() || HasWildcard(path)) return false;
    return ScopedFind(FindFirstFileA(path.c_str(), &found)).IsValid();
}

}  // namespace

bool ListedEntry::IsFolder() const { return ::IsFolder(attributes); }

bool ListedEntry::IsLink() const { return attributes & FILE_ATTRIBUTE_REPARSE_POINT; }

std::vector<ListedEntry> ListEntries(const std::string& pattern, Listing selection) {
    std::vector<ListedEntry> entries;
    WIN32_FIND_DATAA found;
    ScopedFind find(FindFirstFileA(pattern.c_str(), &found));
    if (!find.IsValid()) {
        DWORD code = GetLastError();
        if (FoundNothing(code)) return entries;
        throw SystemError("Could not list", pattern, code);
    }
    do {
        if (Selected(found, selection))
            entries.push_back({found.cFileName, found.dwFileAttributes,
                               (static_cast<unsigned long long>(found.nFileSizeHigh) << 32) | found.nFileSizeLow});
    } while (FindNextFileA(find.get(), &found));
    if (GetLastError() != ERROR_NO_MORE_FILES) ThrowLastError("Could not list", pattern);
    return entries;
}

std::vector<std::string> ListNames(const std::string& pattern, Listing selection) {
    std::vector<std::string> names;
    for (ListedEntry& entry : ListEntries(pattern, selection)) names.push_back(std::move(entry.name));
    return names;
}

bool OrdinaryFileExists(const std::string& path) {
    WIN32_FIND_DATAA found;
    return FindExact(path, found) && Selected(found, Listing::Ordinary);
}

bool EntryExists(const std::string& path) {
    WIN32_FIND_DATAA found;
    return FindExact(path, found) && Selected(found, Listing::WithFolders);
}
