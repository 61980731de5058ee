/*
 * Opens folders and entries without following reparse points, and decides on the opened handle
 * whether an entry is the one its path names. A held folder reads its final path once. An entry
 * counts as its own only when it is no reparse point and its final path equals the folder's final
 * path plus its name. HeldFolder lists entries through its handle and lends its path to OpenEntry.
 * HoldEntry and OpenSourceFile refuse links, and OpenSourceFile also refuses files with more than
 * one name, before anything is read.
 */
#include "platform/HeldFolder.h"

#include <stdexcept>

#include "platform/Errors.h"
#include "platform/FinalPath.h"
#include "platform/Text.h"

namespace {

// Room for a few hundred entries per call of the system.
constexpr std::size_t kListingBytes = 64 * 1024;

// FileNameLength counts bytes, not characters, so 16 bytes are 8 wide characters; the length is
// passed in because the record's name has no terminating null. A name that cannot be converted
// comes back empty.
std::string AnsiName(const WCHAR* name, ULONG bytes) {
    int length = static_cast<int>(bytes / sizeof(WCHAR));
    int size = WideCharToMultiByte(CP_ACP, 0, name, length, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) WideCharToMultiByte(CP_ACP, 0, name, length, text.data(), size, nullptr, nullptr);
    return text;
}

// Compared without regard to case, as the file system compares names.
bool SamePath(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }

}  // namespace

// path_ ends with a backslash, so Path() + name names an entry directly.
HeldFolder::HeldFolder(const std::string& path, DWORD access) : path_(WithTrailingBackslash(path)) {
    // Not shared for deletion: nobody renames or removes it while it is held.
    handle_ = ScopedFile(CreateFileA(path_.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE | access,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!handle_.IsValid()) ThrowLastError("Could not open the folder", path);
    attributes_ = HandleAttributes(handle_.get());
    // Every later IsEntryOf and Holds compares against this resolved path, never against the path
    // text; both sides come from FinalPath, so they are in the same form.
    final_ = WithTrailingBackslash(FinalPath(handle_.get(), path_));
}

bool HeldFolder::IsEntryOf(const HeldFolder& parent, const std::string& name) const {
    // A parent resolving to "...\cars\" and the name "a" need this folder to resolve to
    // "...\cars\a\"; a reparse point fails at once.
    return !(attributes_ & FILE_ATTRIBUTE_REPARSE_POINT) && SamePath(final_, parent.final_ + name + "\\");
}

bool HeldFolder::Holds(HANDLE entry, const std::string& name, DWORD attributes) const {
    // Unreadable attributes count as not held. A file's final path has no trailing backslash, so
    // none is added to the name.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
           SamePath(FinalPath(entry, path_ + name), final_ + name);
}

std::vector<ListedEntry> HeldFolder::List(Listing selection) const {
    std::vector<ListedEntry> entries;
    std::vector<LONGLONG> buffer(kListingBytes / sizeof(LONGLONG));  // aligned as the records need
    // The first call restarts the scan at the folder's start, and later calls go on from where the
    // last one stopped, until ERROR_NO_MORE_FILES returns everything gathered.
    for (auto kind = FileIdBothDirectoryRestartInfo;; kind = FileIdBothDirectoryInfo) {
        if (!GetFileInformationByHandleEx(handle_.get(), kind, buffer.data(), kListingBytes)) {
            DWORD code = GetLastError();
            if (code == ERROR_NO_MORE_FILES) return entries;
            throw SystemError("Could not list", path_, code);
        }
        auto* at = reinterpret_cast<const char*>(buffer.data());
        for (;;) {
            const auto* record = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(at);
            if (Takes(selection, record->FileAttributes))
                entries.push_back({AnsiName(record->FileName, record->FileNameLength), record->FileAttributes,
                                   static_cast<unsigned long long>(record->EndOfFile.QuadPart)});
            // Records are chained by byte offsets, and an offset of zero marks the last one in
            // this buffer.
            if (!record->NextEntryOffset) break;
            at += record->NextEntryOffset;
        }
    }
}

HeldFolder HoldEntry(const HeldFolder& parent, const std::string& name, const std::string& verb) {
    HeldFolder folder(parent.Path() + name);
    // The refusal is a runtime_error, not a SystemError, since the system reported no failure.
    if (!folder.IsEntryOf(parent, name)) throw std::runtime_error(LinkRefusal(parent.Path() + name, verb));
    return folder;
}

ScopedFile OpenEntry(const HeldFolder& folder, const std::string& name, DWORD access, DWORD share, DWORD creation,
                     DWORD flags) {
    // FILE_FLAG_OPEN_REPARSE_POINT is always added, so a link is opened as itself, never as its
    // target.
    return ScopedFile(CreateFileA((folder.Path() + name).c_str(), access, share, nullptr, creation,
                                  flags | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

DWORD HandleAttributes(HANDLE file) {
    FILE_BASIC_INFO basic;
    return GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) ? basic.FileAttributes
                                                                                   : INVALID_FILE_ATTRIBUTES;
}

DWORD NameCount(HANDLE file) {
    FILE_STANDARD_INFO standard;
    return GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard) ? standard.NumberOfLinks
                                                                                           : 0;
}

void SetHandleAttributes(HANDLE handle, DWORD attributes, const std::string& path) {
    FILE_BASIC_INFO basic{};  // times of 0 stay as they are
    // Attributes of 0 would leave them unchanged, so READONLY taken away from a file with no other
    // attribute (0) is set as FILE_ATTRIBUTE_NORMAL.
    basic.FileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
    if (!SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic))
        ThrowLastError("Could not clear the attributes of", path);
}

void DeleteThroughHandle(HANDLE handle, const std::string& action, const std::string& path) {
    // The entry is deleted once the last handle to it closes.
    FILE_DISPOSITION_INFO disposition{TRUE};
    if (!SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition))
        ThrowLastError(action, path);
}

std::string LinkRefusal(const std::string& path, const std::string& verb) {
    return "Could not " + verb + " \"" + path + "\":\r\nIt is a link. Vantrell " + verb + "s nothing through a link.";
}

SourceFile OpenSourceFile(const HeldFolder& from, const std::string& name, const std::string& verb) {
    std::string path = from.Path() + name;
    // Not shared for deletion, so the file cannot be renamed or removed while it is checked and
    // read.
    ScopedFile file = OpenEntry(from, name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN);
    if (!file.IsValid()) ThrowLastError("Could not open", path);
    // Not GetFileInformationByHandle: its volume serial number costs Wine a
    // round trip to the mount manager for every file.
    FILE_BASIC_INFO basic;
    if (!GetFileInformationByHandleEx(file.get(), FileBasicInfo, &basic, sizeof basic))
        ThrowLastError("Could not open", path);
    if (!from.Holds(file.get(), name, basic.FileAttributes)) throw std::runtime_error(LinkRefusal(path, verb));
    if (NameCount(file.get()) > 1)
        throw std::runtime_error("Could not " + verb + " \"" + path +
                                 "\":\r\nIt has more than one name (a hard link), and another name of it may be "
                                 "anywhere. Vantrell " + verb + "s no such file: replace it with a copy of its own.");
    // The halves of the LARGE_INTEGER become FILETIME's low and high words, so a copy can carry
    // the source's last write time.
    FILETIME lastWrite{static_cast<DWORD>(basic.LastWriteTime.LowPart), static_cast<DWORD>(basic.LastWriteTime.HighPart)};
    return {std::move(file), lastWrite};
}
