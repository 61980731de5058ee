// The engine's files in the native build (sanitizer tests, fuzzing, benchmarks).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "archive/CodePage.h"
#include "archive/ExtractionFiles.h"

namespace {

// Must be called before any other call can change errno, or the message describes the wrong
// failure.
std::string Reason() { return std::strerror(errno); }

// Owns the descriptor and closes it when destroyed; the size is the one fstat reported when the
// archive was opened.
class PosixSource final : public ArchiveSource {
public:
    PosixSource(int fd, uint64_t size) : fd_(fd), size_(size) {}
    ~PosixSource() override { close(fd_); }
    uint64_t Size() const override { return size_; }
    // pread can return fewer bytes than asked, so the loop goes on from where it stopped. A zero
    // return means the file ended first: asking 100 bytes at offset 950 of a 1000-byte file gets
    // 50, then 0, and fails with "the archive ends too early". Reads interrupted by a signal are
    // retried.
    bool ReadAt(uint64_t offset, void* buffer, size_t count, std::string& reason) override {
        auto* at = static_cast<char*>(buffer);
        while (count > 0) {
            ssize_t got = pread(fd_, at, count, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                reason = got < 0 ? Reason() : "the archive ends too early";
                return false;
            }
            at += got;
            offset += static_cast<uint64_t>(got);
            count -= static_cast<size_t>(got);
        }
        return true;
    }

private:
    int fd_;
    uint64_t size_;
};

// Data go to a temporary file that Commit renames to the real path. Until Commit succeeds, the
// destructor deletes the temporary file, so an abandoned or failed output leaves nothing at the
// path.
class PosixOutput final : public OutputFile {
public:
    PosixOutput(int fd, std::string temporary, std::string path)
        : fd_(fd), temporary_(std::move(temporary)), path_(std::move(path)) {}
    ~PosixOutput() override {
        if (fd_ >= 0) close(fd_);
        if (!committed_) unlink(temporary_.c_str());
    }
    // write may take only part of the buffer, so the loop resumes after the part already written.
    bool Write(const void* data, size_t count, std::string& reason) override {
        auto* at = static_cast<const char*>(data);
        while (count > 0) {
            ssize_t written = write(fd_, at, count);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                reason = Reason();
                return false;
            }
            at += written;
            count -= static_cast<size_t>(written);
        }
        return true;
    }
    // Bits 25 to 31 of the DOS date and time are years since 1980, 21 to 24 the month from 1, 16
    // to 20 the day, 11 to 15 the hour, 5 to 10 the minute, and 0 to 4 the seconds halved. For
    // 0x00210000, tm_year is 0 + 80 (1980), tm_mon is 1 - 1, tm_mday is 1, and the time is
    // 00:00:00.
    bool Commit(uint32_t dosDateTime, std::string& reason) override {
        struct tm local {};
        local.tm_year = static_cast<int>(dosDateTime >> 25) + 80;
        local.tm_mon = static_cast<int>((dosDateTime >> 21) & 0x0F) - 1;
        local.tm_mday = static_cast<int>((dosDateTime >> 16) & 0x1F);
        local.tm_hour = static_cast<int>((dosDateTime >> 11) & 0x1F);
        local.tm_min = static_cast<int>((dosDateTime >> 5) & 0x3F);
        local.tm_sec = static_cast<int>(dosDateTime & 0x1F) * 2;
        // Lets mktime decide whether daylight saving applies, since the DOS time is taken as local
        // time.
        local.tm_isdst = -1;
        // The access time is set to now through UTIME_NOW, and the modification time to the
        // entry's time.
        struct timespec times[2] = {{0, UTIME_NOW}, {mktime(&local), 0}};
        if (times[1].tv_sec != -1) futimens(fd_, times);  // a nonsense date is left as it is
        // The descriptor is cleared so the destructor does not close it a second time. Errors from
        // close are checked because they can report data that were not written.
        int closed = close(fd_);
        fd_ = -1;
        // On failure committed_ stays false, so the destructor removes the temporary file.
        if (closed != 0 || rename(temporary_.c_str(), path_.c_str()) != 0) {
            reason = Reason();
            return false;
        }
        committed_ = true;
        return true;
    }

private:
    int fd_;
    std::string temporary_;
    std::string path_;
    bool committed_ = false;
};

class PosixFiles final : public ExtractionFiles {
public:
    char Separator() const override { return '/'; }
    // Only regular files are accepted, so a folder or device path fails with "it is not a file".
    std::unique_ptr<ArchiveSource> OpenArchive(const std::string& path, std::string& reason) override {
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat status {};
        if (fd < 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            reason = fd < 0 || errno ? Reason() : "it is not a file";
            if (fd >= 0) close(fd);
            return nullptr;
        }
        return std::make_unique<PosixSource>(fd, static_cast<uint64_t>(status.st_size));
    }
    // lstat does not follow symbolic links, so a link to nothing still counts as existing.
    bool Exists(const std::string& path) override {
        struct stat status {};
        return lstat(path.c_str(), &status) == 0;
    }
    // A folder that already exists counts as success, so each level of a path can be made without
    // checking first.
    bool MakeFolder(const std::string& path, std::string& reason) override {
        struct stat status {};
        if (mkdir(path.c_str(), 0777) == 0 || (lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)))
            return true;
        reason = errno == EEXIST ? "a file of that name is in the way" : Reason();
        return false;
    }
    // The temporary file is made in the target's own folder so that the rename stays on one file
    // system. For a path with no '/', rfind gives npos and npos + 1 is 0, so the temporary file
    // goes in the current folder. mkstemp creates the file with mode 0600, and fchmod widens it to
    // 0644.
    std::unique_ptr<OutputFile> CreateOutput(const std::string& path, std::string& reason) override {
        std::string temporary = path.substr(0, path.rfind('/') + 1) + ".vantrell-XXXXXX";
        int fd = mkstemp(temporary.data());
        if (fd < 0) {
            reason = Reason();
            return nullptr;
        }
        fchmod(fd, 0644);
        return std::make_unique<PosixOutput>(fd, temporary, path);
    }
};

}  // namespace

// ISO 8859-1 for both: every byte is the character of the same number.
CodePages SystemCodePages() {
    CodePages pages;
    pages.isLeadByte = [](unsigned char) { return false; };
    pages.oemToUnicode = [](std::string_view oem) {
        std::u16string text;
        // Each byte goes through unsigned char, so 0xE9 becomes U+00E9 rather than a negative
        // value.
        for (char c : oem) text += static_cast<unsigned char>(c);
        return text;
    };
    pages.unicodeToAnsi = [](std::u16string_view text, std::string& ansi) {
        ansi.clear();
        // A character above 0xFF becomes '?', and the false result tells the caller that the text
        // lost letters.
        for (char16_t c : text) ansi += c <= 0xFF ? static_cast<char>(c) : '?';
        return std::none_of(text.begin(), text.end(), [](char16_t c) { return c > 0xFF; });
    };
    return pages;
}

ExtractionFiles& PlatformExtractionFiles() {
    // Built on the first call and then shared for the rest of the run.
    static PosixFiles files;
    return files;
}
