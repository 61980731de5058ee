#include <windows.h>

#include <optional>

#include "archive/LibarchiveReader.h"
#include "archive/PackageInfo.h"
#include "archive/RarComment.h"
#include "platform/Errors.h"
#include "platform/ScopedHandles.h"
#include "platform/Unicode.h"

namespace {

// Reads on from where the file stands until `bytes` holds `size` bytes or the file ends.
void ReadOn(HANDLE file, std::string& bytes, std::size_t size, const std::string& path) {
    std::size_t had = bytes.size();
    bytes.resize(size);
    DWORD got = 0;
    if (size > had && !ReadFile(file, bytes.data() + had, static_cast<DWORD>(size - had), &got, nullptr))
        ThrowLastPackageError("Could not read", path);
    bytes.resize(had + got);
}

// The file's last kPackageTailSize bytes, or all of it when it is shorter, and
// its first bytes, where a RAR or 7z archive has its signature, and a RAR
// archive its comment.
std::string ReadHeadAndTail(const std::string& path, std::string& head) {
    ScopedFile file(CreateFileW(SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) ThrowLastPackageError("Could not open", path);
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(file.get(), &length)) ThrowLastPackageError("Could not read", path);
    head.clear();
    ReadOn(file.get(), head, kLibarchiveSignatureSize, path);
    if (IsRarSignature(head)) ReadOn(file.get(), head, kRarCommentHeadSize, path);
    DWORD got = 0;
    LONGLONG count = std::min<LONGLONG>(length.QuadPart, kPackageTailSize);
    LARGE_INTEGER start{};
    start.QuadPart = length.QuadPart - count;
    if (!SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN)) ThrowLastPackageError("Could not read", path);
    std::string tail(static_cast<std::size_t>(count), '\0');
    if (count > 0 && !ReadFile(file.get(), tail.data(), static_cast<DWORD>(count), &got, nullptr))
        ThrowLastPackageError("Could not read", path);
    tail.resize(got);
    return tail;
}

}  // namespace

// A RAR or 7z archive has no ZIP comment: a RAR archive's own comment may hold
// the info block; else the user is asked, and the extraction says whether
// the archive can be read.
PackageInfo ReadPackageInfo(const std::string& path) {
    std::string head;
    PackageInfo info = ParsePackageTail(ReadHeadAndTail(path, head));
    if (info.outcome != PackageOutcome::Corrupt || !IsLibarchiveSignature(head)) return info;
    std::optional<RarComment> comment = FindRarComment(head);
    std::optional<std::string> text = comment ? AnsiComment(*comment) : std::nullopt;
    if (text) return ParsePackageComment(*text);
    info.outcome = PackageOutcome::NoInfo;
    return info;
}
