// bench_extract ARCHIVE FOLDER: extracts the archive the Add Car way through
// cUnzip and prints the seconds Unzip took (the process start is not counted).
#include <chrono>
#include <cstdio>

#include "archive/cUnzip.h"

namespace {

class Counter : public cUnzipEvents {
public:
    void Progress(int32_t, const std::string&) override { ++messages; }
    int messages = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_extract ARCHIVE FOLDER\n");
        return 2;
    }
    Counter counter;
    cUnzip unzip(&counter);
    unzip.SetZipFile(argv[1]);
    unzip.SetUnzipFolder(argv[2]);
    unzip.SetOverwriteExisting(true);
    unzip.SetUseFolderNames(false);
    auto start = std::chrono::steady_clock::now();
    bool extracted = unzip.Unzip();
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%.3f\n", took.count());
    if (!extracted) std::fprintf(stderr, "extraction failed after %d messages\n", counter.messages);
    return extracted ? 0 : 1;
}
