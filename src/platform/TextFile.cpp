#include "platform/TextFile.h"

#include <windows.h>

#include <cstdio>
#include <random>

#include "platform/Errors.h"
#include "platform/FileOps.h"
#include "platform/FileSteps.h"
#include "platform/Listing.h"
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

// Another program may put a link or a file at any name it can foresee: the
// name is drawn from the system's random numbers, and only a file made anew
// is written, never one that was there.
constexpr char kTemporaryInfix[] = ".vtz";
constexpr char kTemporaryEnding[] = ".tmp";
constexpr int kNameDraws = 16;

std::string RandomHex() {
    std::random_device random;
    char text[17];
    std::snprintf(text, sizeof text, "%08x%08x", random(), random());
    return text;
}

ScopedFile CreateTemporaryBeside(const std::string& path, std::string& temporary) {
    for (int draw = 1;; ++draw) {
        temporary = path + kTemporaryInfix + RandomHex() + kTemporaryEnding;
        AnnounceFileStep(FileStep::CreateFile, temporary);
        ScopedFile file(CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                    nullptr));
        if (file.IsValid()) return file;
        DWORD error = GetLastError();
        if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || draw == kNameDraws)
            throw SystemError("Could not create", temporary, error);
    }
}

}  // namespace

void ReplaceFileContent(const std::string& path, const std::string& content) {
    TempPath written;
    {
        std::string temporary;
        ScopedFile file = CreateTemporaryBeside(path, temporary);
        // Guarded from here; on a failure it goes once the file is closed.
        written = TempPath(temporary, TempPath::Kind::File);
        WriteAll(file.get(), content, temporary);
    }
    AnnounceFileStep(FileStep::Rename, path, written.Path());
    if (!ReplaceWhenFree(written.Path(), path)) ThrowLastError("Could not replace", path);
    written.Keep();  // it is the file now
}

void DeleteLeftTemporaries(const std::string& path) {
    std::size_t slash = path.find_last_of('\\');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    for (const std::string& name : ListNames(path + kTemporaryInfix + "*" + kTemporaryEnding, Listing::EveryFile))
        DeleteFileQuietly(folder + name);
}
