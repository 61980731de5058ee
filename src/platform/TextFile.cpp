#include "platform/TextFile.h"

#include <windows.h>

#include "platform/Errors.h"
#include "platform/FileOps.h"
#include "platform/FileSteps.h"
#include "platform/HeldFolder.h"
#include "platform/Listing.h"
#include "platform/NewFile.h"
#include "platform/ScopedHandles.h"
#include "platform/Text.h"

namespace {

void WriteAll(HANDLE file, const std::string& content, const std::string& path) {
    DWORD written = 0;
    AnnounceFileStep(FileStep::WriteFile, path);
    if (!content.empty() &&
        (!WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) ||
         written != content.size()))
        ThrowLastError("Could not write", path);
    AnnounceFileStep(FileStep::FlushFile, path);
    if (!FlushFileBuffers(file)) ThrowLastError("Could not write", path);
}

}  // namespace

std::string ReadWholeFile(const std::string& path) {
    ScopedFile file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) ThrowLastError("Could not open", path);
    std::string content;
    char buffer[16384];
    DWORD got = 0;
    do {
        if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) ThrowLastError("Could not read", path);
        content.append(buffer, got);
    } while (got > 0);
    return content;
}

namespace {

// Another program reading the file (a virus scanner, a backup, an editor)
// keeps the system from replacing it while it has it open: tried again for
// about a second before that counts as a failure.
constexpr int kReplaceAttempts = 20;
constexpr DWORD kReplacePauseMilliseconds = 50;

bool ReplaceWhenFree(const std::string& from, const std::string& to) {
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
        DWORD error = GetLastError();
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || attempt == kReplaceAttempts) {
            SetLastError(error);
            return false;
        }
        Sleep(kReplacePauseMilliseconds);
    }
}

// A read-only file is never replaced by the system: its mark goes first, on
// the file itself, never on what a link or another name of it leads to; the
// replacing then fails and says why.
void LetReplace(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY)) return;
    HeldFolder folder(ParentFolder(path));
    std::string name = EntryName(path);
    ScopedFile file = OpenEntry(folder, name, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING, 0);
    if (!file.IsValid() || !folder.Holds(file.get(), name, HandleAttributes(file.get())) || NameCount(file.get()) > 1) return;
    AnnounceFileStep(FileStep::SetAttributes, path);
    SetHandleAttributes(file.get(), FILE_ATTRIBUTE_NORMAL, path);
}

// The temporary files beside a file: "<file>.vtz<random>.tmp" (platform/NewFile.h).
constexpr char kTemporaryStem[] = ".";
constexpr char kTemporaryPattern[] = ".vtz*.tmp";

}  // namespace

void ReplaceFileContent(const std::string& path, const std::string& content) {
    TempPath written;
    {
        std::string temporary;
        ScopedFile file = CreateNewTemporaryFile(path + kTemporaryStem, temporary);
        // Guarded from here; on a failure it goes once the file is closed.
        written = TempPath(temporary, TempPath::Kind::File);
        WriteAll(file.get(), content, temporary);
    }
    LetReplace(path);
    AnnounceFileStep(FileStep::Rename, path, written.Path());
    if (!ReplaceWhenFree(written.Path(), path)) ThrowLastError("Could not replace", path);
    written.Keep();  // it is the file now
}

void DeleteLeftTemporaries(const std::string& path) {
    for (const std::string& name : ListNames(path + kTemporaryPattern, Listing::EveryFile))
        DeleteFileQuietly(ParentFolder(path) + name);
}
