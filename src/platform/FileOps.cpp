#include "platform/FileOps.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <random>
#include <stdexcept>
#include <vector>

#include "platform/Errors.h"
#include "platform/FileSteps.h"
#include "platform/Host.h"
#include "platform/Listing.h"
#include "platform/Text.h"

namespace {

constexpr int kDrawnNumbers = 10000;

// The path without a trailing backslash, so the entry itself is named, not its content.
std::string EntryForm(const std::string& path) {
    return path.size() > 1 && path.back() == '\\' ? path.substr(0, path.size() - 1) : path;
}

void MakeNormal(const std::string& path) {
    AnnounceFileStep(FileStep::SetAttributes, path);
    if (!SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL))
        ThrowLastError("Could not clear the attributes of", path);
}

// A read-only folder is refused by RemoveDirectory on Windows; under Wine it
// also keeps its files from being deleted. Only that bit changes.
void MakeFolderWritable(const std::string& path) {
    DWORD attributes = GetFileAttributesA(EntryForm(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY)) return;
    AnnounceFileStep(FileStep::SetAttributes, path);
    if (!SetFileAttributesA(EntryForm(path).c_str(), attributes & ~FILE_ATTRIBUTE_READONLY))
        ThrowLastError("Could not clear the attributes of", path);
}

void DeleteOneFile(const std::string& path) {
    AnnounceFileStep(FileStep::DeleteFile, path);
    if (!DeleteFileA(path.c_str())) ThrowLastError("Could not delete", path);
}

void RemoveFolder(const std::string& path) {
    AnnounceFileStep(FileStep::RemoveFolder, path);
    if (!RemoveDirectoryA(path.c_str())) ThrowLastError("Could not remove the folder", path);
}

void DeleteFiles(const std::string& folder, const LinkCheck& links) {
    for (const ListedEntry& file : ListEntries(folder + "*.*", Listing::EveryFile)) {
        std::string path = folder + file.name;
        // A link's attributes are left alone: changing them could reach its target.
        if (links.IsLink(file)) {
            RemoveLink(path, false);
            continue;
        }
        // Only read-only stops a delete.
        if (file.attributes & FILE_ATTRIBUTE_READONLY) MakeNormal(path);
        DeleteOneFile(path);
    }
}

// Every subfolder counts, hidden and system ones too.
std::optional<ListedEntry> FirstSubfolder(const std::string& folder) {
    for (ListedEntry& entry : ListEntries(folder + "*.*", Listing::Everything))
        if (entry.IsFolder() && !entry.IsDotEntry())
            return std::move(entry);
    return std::nullopt;
}

}  // namespace

void DeleteFolderTree(const std::string& path) {
    // An empty path would name the root folder of the current drive.
    if (path.empty()) throw SystemError("Could not remove the folder", path, ERROR_INVALID_NAME);
    if (IsLinkPath(path)) {
        RemoveLink(EntryForm(path), true);
        return;
    }
    MakeFolderWritable(path);
    std::string folder = WithTrailingBackslash(path);
    LinkCheck links(folder);
    DeleteFiles(folder, links);
    // Listed afresh after each removal, so nothing is looked at that is already gone.
    while (std::optional<ListedEntry> subfolder = FirstSubfolder(folder)) {
        std::string subpath = folder + subfolder->name;
        if (links.IsLink(*subfolder)) {
            RemoveLink(subpath, true);
            continue;
        }
        // A read-only folder cannot be removed; hidden and system ones are cleared alike.
        if (subfolder->attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
            MakeNormal(subpath);
        DeleteFolderTree(subpath);
    }
    RemoveFolder(path);
}

void DeleteFolderTreeIfThere(const std::string& path) {
    if (FolderExists(path)) DeleteFolderTree(path);
}

void CopyFolderFiles(const std::string& source, const std::string& destination,
                     const std::function<void(const std::string& file)>& beforeEachFile) {
    std::string from = WithTrailingBackslash(source), to = WithTrailingBackslash(destination);
    std::vector<ListedEntry> existing = ListEntries(to + "*.*", Listing::Ordinary);
    std::vector<ListedEntry> files = ListEntries(from + "*.*", Listing::Ordinary);
    LinkCheck sourceLinks(from), destinationLinks(to);
    // A copy never reads through a link: it could reach any file of the system.
    for (const ListedEntry& file : files)
        if (sourceLinks.IsLink(file))
            throw std::runtime_error("Could not copy \"" + from + file.name +
                                     "\":\r\nIt is a link. Vantrell copies no file through a link.");
    EventGate events;
    for (const ListedEntry& file : files) {
        const std::string& name = file.name;
        // Announced first: events that run now see the file being copied.
        if (beforeEachFile) beforeEachFile(name);
        events.LetThrough();
        std::string target = to + name;
        // Only an exact match is removed first; a name that differs in case is overwritten.
        auto same = std::find_if(existing.begin(), existing.end(), [&](const ListedEntry& e) { return e.name == name; });
        if (same != existing.end()) {
            if (destinationLinks.IsLink(*same)) {
                RemoveLink(target, false);
            } else {
                MakeNormal(target);
                DeleteOneFile(target);
            }
        }
        CopyOneFile(from + name, target);
        // Files from the CD come read-only; the copies, which take their
        // source's attributes, must stay writable and deletable.
        if (file.attributes & ~(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NORMAL)) MakeNormal(target);
    }
}

int DrawFreeNumber(const std::function<bool(int)>& isFree) {
    std::vector<int> numbers(kDrawnNumbers);
    std::iota(numbers.begin(), numbers.end(), 0);
    std::mt19937 generator(static_cast<std::uint32_t>(TheHost().SecondsOfDay() * 1000.0));
    std::shuffle(numbers.begin(), numbers.end(), generator);
    for (int number : numbers)
        if (isFree(number)) return number;
    return -1;
}

void DeleteFileQuietly(const std::string& path) {
    AnnounceFileStep(FileStep::DeleteFile, path);
    DeleteFileA(path.c_str());
}

void CopyOneFile(const std::string& from, const std::string& to) {
    AnnounceFileStep(FileStep::CopyFile, to, from);
    if (!CopyFileA(from.c_str(), to.c_str(), FALSE)) ThrowLastError("Could not copy \"" + from + "\" to", to);
}

bool NothingAt(const std::string& path) { return GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES; }

bool FolderExists(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void CreateFolder(const std::string& path) {
    AnnounceFileStep(FileStep::CreateFolder, path);
    if (!CreateDirectoryA(path.c_str(), nullptr)) ThrowLastError("Could not create the folder", path);
}

bool CreateFolderIfFree(const std::string& path, const std::string& failureAction) {
    AnnounceFileStep(FileStep::CreateFolder, path);
    if (CreateDirectoryA(path.c_str(), nullptr)) return true;
    if (GetLastError() == ERROR_ALREADY_EXISTS) return false;
    ThrowLastError(failureAction, path);
}

void RenameFolder(const std::string& from, const std::string& to) {
    AnnounceFileStep(FileStep::Rename, EntryForm(to), EntryForm(from));
    if (!MoveFileExA(EntryForm(from).c_str(), EntryForm(to).c_str(), MOVEFILE_WRITE_THROUGH))
        ThrowLastError("Could not rename the folder \"" + from + "\" to", to);
}

TempPath::~TempPath() {
    try {
        Remove();
    } catch (...) {
        // Not reported: see the class.
    }
}

TempPath& TempPath::operator=(TempPath&& other) noexcept {
    if (this != &other) {
        TempPath old(std::move(*this));
        path_ = std::exchange(other.path_, {});
        kind_ = other.kind_;
    }
    return *this;
}

void TempPath::Remove() {
    std::string path = std::exchange(path_, {});
    if (path.empty()) return;
    if (kind_ == Kind::File)
        DeleteFileQuietly(path);
    else
        DeleteFolderTree(path);
}
