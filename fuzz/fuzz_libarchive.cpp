// Arbitrary bytes as a RAR or 7z archive read through libarchive: its
// directory, then every entry's data, in order and then the first again (a
// pass of its own from the start).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "archive/LibarchiveReader.h"

namespace {

// Car packages are a few MB; a run stops taking data past this.
constexpr uint64_t kMostOutput = uint64_t{8} << 20;
constexpr size_t kMostEntries = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemorySource source(data, size);
    LibarchiveReader reader(source);
    ZipDirectory directory;
    std::vector<std::string_view> refusals;
    std::string problem;
    if (!reader.ReadDirectory(directory, refusals, problem)) return 0;
    uint64_t produced = 0;
    auto take = [&](const uint8_t*, size_t count) {
        produced += count;
        return produced <= kMostOutput;
    };
    size_t count = std::min(directory.entries.size(), kMostEntries);
    for (size_t i = 0; i < count; ++i) reader.Unpack(i, take);
    if (count > 0) reader.Unpack(0, take);
    return 0;
}
