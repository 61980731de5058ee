// The engine's files in the program: the archive opened by its UTF-8 path
// through the wide calls, at any length; the files written by the ANSI calls,
// whose names the game reads; the system's own reasons.
#include <windows.h>

#include <algorithm>

#include "archive/CodePage.h"
#include "archive/ExtractionFiles.h"
#include "platform/Errors.h"
#include "platform/FileSteps.h"
#include "platform/NewFile.h"
#include "platform/ScopedHandles.h"
#include "platform/Unicode.h"

namespace {

// GetLastError belongs to the calling thread and any later system call may overwrite it, so this
// must be called right after the call that failed.
std::string Reason() { return SystemReason(GetLastError()); }

// Reads the archive at absolute offsets given through OVERLAPPED, so no read depends on where an
// earlier one left the file pointer; the size is fixed when the archive is opened.
class Win32Source final : public ArchiveSource {
public:
    Win32Source(ScopedFile file, uint64_t size) : file_(std::move(file)), size_(size) {}
    uint64_t Size() const override { return size_; }
    bool ReadAt(uint64_t offset, void* buffer, size_t count, std::string& reason) override {
        auto* at = static_cast<char*>(buffer);
        while (count > 0) {
            OVERLAPPED where{};
            where.Offset = static_cast<DWORD>(offset);
            where.OffsetHigh = static_cast<DWORD>(offset >> 32);
            DWORD got = 0;
            // Each ReadFile asks for at most 1 GiB, so the size_t count fits the DWORD argument; a
            // 3 GiB request becomes three reads, and a short read just goes round the loop again.
            DWORD asked = static_cast<DWORD>(std::min<size_t>(count, 1u << 30));
            if (!ReadFile(file_.get(), at, asked, &got, &where)) {
                reason = Reason();
                return false;
            }
            // A successful read of zero bytes means the file ended before `count` bytes; without
            // this check the loop would never end.
            if (got == 0) {
                reason = "the archive ends too early";
                return false;
            }
            at += got;
            offset += got;
            count -= got;
        }
        return true;
    }

private:
    ScopedFile file_;
    uint64_t size_;
};

// Bytes go to a temporary file in the target folder. Commit closes it and renames it over `path_`,
// and the destructor deletes it unless Commit succeeded.
class Win32Output final : public OutputFile {
public:
    Win32Output(ScopedFile file, std::string temporary, std::string path)
        : file_(std::move(file)), temporary_(std::move(temporary)), path_(std::move(path)) {}
    // The handle is closed first, so this object no longer holds the file open when it is deleted.
    ~Win32Output() override {
        file_.Close();
        if (committed_) return;
        AnnounceFileStep(FileStep::DeleteFile, temporary_);
        DeleteFileA(temporary_.c_str());
    }
    bool Write(const void* data, size_t count, std::string& reason) override {
        DWORD written = 0;
        // One step for the whole file: its pieces reach the disk together or not at all.
        if (!announced_) AnnounceFileStep(FileStep::WriteFile, temporary_);
        announced_ = true;
        // A write that stores fewer bytes than asked counts as a failure, just like a failed call.
        if (!WriteFile(file_.get(), data, static_cast<DWORD>(count), &written, nullptr) || written != count) {
            reason = Reason();
            return false;
        }
        return true;
    }
    bool Commit(uint32_t dosDateTime, std::string& reason) override {
        FILETIME local, universal;
        // The high 16 bits hold the DOS date and the low 16 the time. DOS times are local, so they
        // are turned into UTC before they are set as the last-write time.
        if (DosDateTimeToFileTime(static_cast<WORD>(dosDateTime >> 16), static_cast<WORD>(dosDateTime), &local) &&
            LocalFileTimeToFileTime(&local, &universal))
            SetFileTime(file_.get(), nullptr, nullptr, &universal);  // a nonsense date is left as it is
        AnnounceFileStep(FileStep::Rename, path_, temporary_);
        // The handle is closed before the rename. If closing fails, no rename is tried and the
        // destructor removes the temporary file. MOVEFILE_REPLACE_EXISTING overwrites a file
        // already at `path_`.
        if (!file_.Close() || !MoveFileExA(temporary_.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            reason = Reason();
            return false;
        }
        // This stops the destructor from deleting the file now that it stands under its final
        // name.
        committed_ = true;
        return true;
    }

private:
    ScopedFile file_;
    std::string temporary_;
    std::string path_;
    bool committed_ = false;
    bool announced_ = false;
};

class Win32Files final : public ExtractionFiles {
public:
    char Separator() const override { return '\\'; }
    std::unique_ptr<ArchiveSource> OpenArchive(const std::string& path, std::string& reason) override {
        // Other programs may read the archive while it is open but not write to it; the size is
        // taken once, here.
        ScopedFile file(CreateFileW(SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        LARGE_INTEGER size;
        if (!file.IsValid() || !GetFileSizeEx(file.get(), &size)) {
            reason = Reason();
            return nullptr;
        }
        return std::make_unique<Win32Source>(std::move(file), static_cast<uint64_t>(size.QuadPart));
    }
    // True for a folder as much as for a file.
    bool Exists(const std::string& path) override { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
    bool MakeFolder(const std::string& path, std::string& reason) override {
        AnnounceFileStep(FileStep::CreateFolder, path);
        if (CreateDirectoryA(path.c_str(), nullptr)) return true;
        // The error is saved first because GetFileAttributesA may change the last error. A folder
        // already at `path` counts as success.
        DWORD error = GetLastError();
        DWORD attributes = GetFileAttributesA(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
        reason = error == ERROR_ALREADY_EXISTS ? "A file of that name is in the way." : SystemReason(error);
        return false;
    }
    std::unique_ptr<OutputFile> CreateOutput(const std::string& path, std::string& reason) override {
        // Another program may write in the folder too: the temporary file is
        // made new under a name it cannot foresee, never opened as it finds it.
        std::string temporary;
        try {
            // The folder part keeps its trailing separator, so "a\b\c.txt" gives "a\b\".
            // CreateNewTemporaryFile reports failure by throwing SystemError.
            ScopedFile file = CreateNewTemporaryFile(path.substr(0, LastSeparator(path) + 1), temporary);
            return std::make_unique<Win32Output>(std::move(file), temporary, path);
        } catch (const SystemError& failure) {
            reason = SystemReason(failure.Code());
            return nullptr;
        }
    }
};

}  // namespace

namespace {

std::u16string OemText(std::string_view oem) {
    int length = static_cast<int>(oem.size());
    // The first call measures and the second fills. Empty input is never passed to the system, and
    // a failed measurement gives an empty result.
    int size = length ? MultiByteToWideChar(CP_OEMCP, 0, oem.data(), length, nullptr, 0) : 0;
    std::u16string text(static_cast<size_t>(std::max(size, 0)), u'\0');
    if (size > 0) MultiByteToWideChar(CP_OEMCP, 0, oem.data(), length, reinterpret_cast<wchar_t*>(text.data()), size);
    return text;
}

// Without best fit a character missing from the code page is reported, never a look-alike.
bool AnsiText(std::u16string_view text, std::string& ansi) {
    // The reinterpret_cast relies on wchar_t being 16 bits, as it is on Windows.
    return AnsiFromWide(std::wstring_view(reinterpret_cast<const wchar_t*>(text.data()), text.size()), ansi);
}

}  // namespace

CodePages SystemCodePages() {
    CodePages pages;
    // Lead bytes are judged in the ANSI code page, the one the written names use, while stored
    // names are read through the OEM code page.
    pages.isLeadByte = [](unsigned char byte) { return IsDBCSLeadByteEx(CP_ACP, byte) != 0; };
    pages.oemToUnicode = OemText;
    pages.unicodeToAnsi = AnsiText;
    return pages;
}

ExtractionFiles& PlatformExtractionFiles() {
    // A single instance is made on the first call and shared by every caller for the rest of the
    // program.
    static Win32Files files;
    return files;
}
