// The floor of a file benchmark: the same deletes, folder removals and
// creations, copies and flushes to disk as the program's work, done with
// nothing else (no window, no notice, no listing, no attribute changes), so
// only what Windows (or Wine) itself costs for them is left. Prints the
// seconds they took.
// Usage: bench_floor PLAN_FILE, one operation a line, its fields split by tabs:
//   delete PATH | rmdir PATH | mkdir PATH | copy FROM TO | flush PATH |
//   replace PATH BYTES (a file of BYTES bytes written beside PATH, flushed to
//   disk and put in its place, as the program saves its journal and its car
//   assignments) | read PATH (the whole file, once, a megabyte at a time)
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchClock.h"

namespace {

struct Operation {
    std::string kind, path, target;
};

std::vector<Operation> ReadPlan(const char* file) {
    std::vector<Operation> plan;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::istringstream fields(line);
        Operation operation;
        std::getline(fields, operation.kind, '\t');
        std::getline(fields, operation.path, '\t');
        std::getline(fields, operation.target, '\t');
        plan.push_back(operation);
    }
    return plan;
}

// Opened for writing, as a flush must be, and written through to the disk.
bool Flush(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool flushed = FlushFileBuffers(file);
    CloseHandle(file);
    return flushed;
}

bool Replace(const std::string& path, const std::string& bytes) {
    std::string temporary = path + ".new", content(std::stoul(bytes), 'x');
    HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool saved = WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
                 FlushFileBuffers(file);
    CloseHandle(file);
    return saved &&
           MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

bool Read(const char* path) {
    static std::vector<char> buffer(1 << 20);
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD got = 0;
    bool read;
    while ((read = ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) && got > 0) {
    }
    CloseHandle(file);
    return read;
}

bool Run(const Operation& operation) {
    const char* path = operation.path.c_str();
    if (operation.kind == "delete") return DeleteFileA(path);
    if (operation.kind == "rmdir") return RemoveDirectoryA(path);
    if (operation.kind == "mkdir") return CreateDirectoryA(path, nullptr);
    if (operation.kind == "copy") return CopyFileA(path, operation.target.c_str(), FALSE);
    if (operation.kind == "flush") return Flush(path);
    if (operation.kind == "replace") return Replace(operation.path, operation.target);
    if (operation.kind == "read") return Read(path);
    SetLastError(ERROR_INVALID_FUNCTION);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_floor PLAN_FILE\n");
        return 2;
    }
    std::vector<Operation> plan = ReadPlan(argv[1]);
    if (plan.empty()) {
        std::fprintf(stderr, "no operations in %s\n", argv[1]);
        return 2;
    }
    double start = Now();
    for (const Operation& operation : plan)
        if (!Run(operation)) {
            std::fprintf(stderr, "%s %s failed: error %lu\n", operation.kind.c_str(), operation.path.c_str(),
                         GetLastError());
            return 1;
        }
    std::printf("%zu file operations done in %.3f s\n", plan.size(), Now() - start);
    return 0;
}
