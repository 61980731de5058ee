#pragma once
// Where the ZIP engine reads archives and writes files. The program uses the
// Win32 calls (an archive's path is UTF-8, as a package may lie in any folder;
// the files it writes are named in the ANSI code page), the native build POSIX;
// each failure comes back as the system's own reason, so the engine can print
// it next to the file's name.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class ArchiveSource {
public:
    virtual ~ArchiveSource() = default;
    virtual uint64_t Size() const = 0;
    // Reads exactly `count` bytes at `offset`; a short read is a failure.
    virtual bool ReadAt(uint64_t offset, void* buffer, size_t count, std::string& reason) = 0;
};

// A file being written. It is written beside its final name and only put in
// place by Commit, so a failed entry never leaves a partial file behind and
// never destroys the file it was meant to replace.
class OutputFile {
public:
    virtual ~OutputFile() = default;  // removes the unfinished file unless committed
    virtual bool Write(const void* data, size_t count, std::string& reason) = 0;
    // Stamps the entry's DOS date and time (local time) and replaces any file of the final name.
    virtual bool Commit(uint32_t dosDateTime, std::string& reason) = 0;
};

class ExtractionFiles {
public:
    virtual ~ExtractionFiles() = default;
    virtual char Separator() const = 0;
    virtual std::unique_ptr<ArchiveSource> OpenArchive(const std::string& path, std::string& reason) = 0;
    // True when something (file or folder) of that name exists.
    virtual bool Exists(const std::string& path) = 0;
    // Succeeds when the folder exists afterwards (made now or before).
    virtual bool MakeFolder(const std::string& path, std::string& reason) = 0;
    virtual std::unique_ptr<OutputFile> CreateOutput(const std::string& path, std::string& reason) = 0;
};

// The platform's files: Win32 in the program, POSIX in the native build.
ExtractionFiles& PlatformExtractionFiles();

// An archive held in memory (fuzzing and tests).
class MemorySource final : public ArchiveSource {
public:
    MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint64_t Size() const override { return size_; }
    bool ReadAt(uint64_t offset, void* buffer, size_t count, std::string& reason) override;

private:
    const uint8_t* data_;
    size_t size_;
};
