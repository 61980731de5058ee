#include "platform/TextFile.h"

#include <windows.h>

#include "platform/Errors.h"
#include "platform/FileOps.h"
#include "platform/FileSteps.h"
#include "platform/ScopedHandles.h"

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

}  // namespace

void ReplaceFileContent(const std::string& path, const std::string& content) {
    std::string temporary = path + ".new";
    TempPath written;
    {
        AnnounceFileStep(FileStep::CreateFile, temporary);
        ScopedFile file(CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.IsValid()) ThrowLastError("Could not create", temporary);
        // Guarded from here; on a failure it goes once the file is closed.
        written = TempPath(temporary, TempPath::Kind::File);
        WriteAll(file.get(), content, temporary);
    }
    AnnounceFileStep(FileStep::Rename, path, temporary);
    if (!ReplaceWhenFree(temporary, path)) ThrowLastError("Could not replace", path);
    written.Keep();  // it is the file now
}
