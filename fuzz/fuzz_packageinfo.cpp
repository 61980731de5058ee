// Feeds arbitrary files to the package info reader: it reads, like the
// program, only the file's last bytes, or a RAR archive's first ones for its
// comment, and must never crash or read outside them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "archive/PackageInfo.h"
#include "archive/RarComment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view file(reinterpret_cast<const char*>(data), size);
    std::string_view tail = size > kPackageTailSize ? file.substr(size - kPackageTailSize) : file;
    PackageInfo info = ParsePackageTail(tail);
    if (info.outcome != PackageOutcome::Info && !(info.carName.empty() && info.author.empty() && info.base.empty()))
        __builtin_trap();
    if (std::optional<RarComment> comment = FindRarComment(file.substr(0, kRarCommentHeadSize))) AnsiComment(*comment);
    return 0;
}
