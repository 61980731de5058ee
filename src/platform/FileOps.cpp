#include "platform/FileOps.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "platform/DiskFlush.h"
#include "platform/Errors.h"
#include "platform/FileSteps.h"
#include "platform/HeldFolder.h"
#include "platform/Host.h"
#include "platform/Listing.h"
#include "platform/Text.h"

namespace {

constexpr int kDrawnNumbers = 10000;

// The path without a trailing backslash, so the entry itself is named, not its content.
std::string EntryForm(const std::string& path) {
    return path.size() > 1 && path.back() == '\\' ? path.substr(0, path.size() - 1) : path;
}

// Enough to copy most car files in one read.
constexpr std::size_t kCopyBufferBytes = 1 << 20;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kChangeAndDelete = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;

// Only read-only stops a delete (and, under Wine, the deletion of a read-only folder's files).
void ClearReadOnly(HANDLE handle, DWORD attributes, const std::string& path) {
    if (!(attributes & FILE_ATTRIBUTE_READONLY)) return;
    AnnounceFileStep(FileStep::SetAttributes, path);
    SetHandleAttributes(handle, attributes & ~FILE_ATTRIBUTE_READONLY, path);
}

// The file `name` of `folder`, deleted through the handle that was checked: a
// link goes as the link, and its attributes are left alone, since changing them
// could reach its target.
void DeleteEntryFile(const HeldFolder& folder, const std::string& name) {
    std::string path = folder.Path() + name;
    ScopedFile file = OpenEntry(folder, name, kChangeAndDelete, kShareAll, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    if (!file.IsValid()) ThrowLastError("Could not delete", path);
    if (DWORD attributes = HandleAttributes(file.get()); folder.Holds(file.get(), name, attributes))
        ClearReadOnly(file.get(), attributes, path);
    else
        CheckLinkRemovable(path);
    AnnounceFileStep(FileStep::DeleteFile, path);
    DeleteThroughHandle(file.get(), "Could not delete", path);
}

// The folder `name` of `parent` with everything in it, each entry decided on
// the handle it was opened with and the folder listed once, through its own.
void DeleteEntryTree(const HeldFolder& parent, const std::string& name) {
    std::string path = parent.Path() + name;
    HeldFolder folder(path, DELETE | FILE_WRITE_ATTRIBUTES);
    if (!folder.IsEntryOf(parent, name)) {
        CheckLinkRemovable(path);
        AnnounceFileStep(FileStep::RemoveFolder, path);
        DeleteThroughHandle(folder.get(), "Could not remove the folder", path);
        return;
    }
    ClearReadOnly(folder.get(), folder.Attributes(), path);
    std::vector<ListedEntry> entries = folder.List(Listing::Everything);
    for (const ListedEntry& entry : entries)
        if (!entry.IsFolder()) DeleteEntryFile(folder, entry.name);
    for (const ListedEntry& entry : entries)
        if (entry.IsFolder() && !entry.IsDotEntry()) DeleteEntryTree(folder, entry.name);
    AnnounceFileStep(FileStep::RemoveFolder, path);
    DeleteThroughHandle(folder.get(), "Could not remove the folder", path);
}

// The files of `folder` named `name` in whatever spelling go before a copy of
// that name, which is a new file; `files` names what the folder holds.
void DeleteNamesakes(const HeldFolder& folder, const std::string& name, std::vector<std::string>& files,
                     UnflushedFiles* unflushed) {
    for (auto old = files.begin(); old != files.end();) {
        if (lstrcmpiA(old->c_str(), name.c_str()) != 0) {
            ++old;
            continue;
        }
        if (unflushed) unflushed->Forget(folder.Path() + *old);
        DeleteEntryFile(folder, *old);
        old = files.erase(old);
    }
}

// The names of the files (not folders) of the held folder, listed through its handle.
std::vector<std::string> FileNamesIn(const HeldFolder& folder) {
    std::vector<std::string> names;
    for (const ListedEntry& file : folder.List(Listing::EveryFile)) names.push_back(file.name);
    return names;
}

// A new copy: made with CREATE_NEW, so never a file or link that was there,
// with normal attributes, whatever its source had (files from the CD come
// read-only, and copies must stay writable and deletable).
// The copy's handle, still open: the caller flushes through it or closes it.
ScopedFile CopyThroughHandles(const SourceFile& source, const std::string& from, const std::string& to) {
    AnnounceFileStep(FileStep::CopyFile, to, from);
    ScopedFile copy(CreateFileA(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!copy.IsValid()) ThrowLastError("Could not copy \"" + from + "\" to", to);
    static thread_local std::vector<char> buffer(kCopyBufferBytes);
    for (;;) {
        DWORD got = 0, written = 0;
        if (!ReadFile(source.file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr))
            ThrowLastError("Could not read", from);
        if (got == 0) break;
        if (!WriteFile(copy.get(), buffer.data(), got, &written, nullptr) || written != got)
            ThrowLastError("Could not copy \"" + from + "\" to", to);
    }
    SetFileTime(copy.get(), nullptr, nullptr, &source.lastWrite);
    return copy;
}

}  // namespace

void DeleteFolderTree(const std::string& path) {
    // An empty path would name the root folder of the current drive.
    if (path.empty()) throw SystemError("Could not remove the folder", path, ERROR_INVALID_NAME);
    std::string entry = EntryForm(path);
    DeleteEntryTree(HeldFolder(ParentFolder(entry)), EntryName(entry));
}

void DeleteFolderTreeIfThere(const std::string& path) {
    if (FolderExists(path)) DeleteFolderTree(path);
}

void DeleteEntryTreeIfThere(const HeldFolder& parent, const std::string& name) {
    if (FolderExists(parent.Path() + name)) DeleteEntryTree(parent, name);
}

void CopyFolderFiles(const std::string& source, const std::string& destination,
                     const std::function<void(const std::string& file)>& beforeEachFile, UnflushedFiles* unflushed) {
    std::string entry = EntryForm(WithTrailingBackslash(source));
    HeldFolder to(destination);
    std::vector<std::string> filesInTo = FileNamesIn(to);
    CopyHeldFolderFiles(HoldEntry(HeldFolder(ParentFolder(entry)), EntryName(entry), "copy"), to, filesInTo,
                        beforeEachFile, unflushed);
}

void CopyHeldFolderFiles(const HeldFolder& from, const HeldFolder& to, std::vector<std::string>& filesInTo,
                         const std::function<void(const std::string& file)>& beforeEachFile,
                         UnflushedFiles* unflushed) {
    EventGate events;
    for (const ListedEntry& file : from.List(Listing::Ordinary)) {
        const std::string& name = file.name;
        // Announced first: events that run now see the file being copied.
        if (beforeEachFile) beforeEachFile(name);
        events.LetThrough();
        SourceFile input = OpenSourceFile(from, name, "copy");
        DeleteNamesakes(to, name, filesInTo, unflushed);
        ScopedFile copy = CopyThroughHandles(input, from.Path() + name, to.Path() + name);
        filesInTo.push_back(name);
        if (unflushed) unflushed->Add(to.Path() + name, std::move(copy));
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
