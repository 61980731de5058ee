#include <windows.h>

#include "archive/LibarchiveReader.h"
#include "archive/PackageInfo.h"
#include "platform/Errors.h"
#include "platform/ScopedHandles.h"
#include "platform/Unicode.h"

namespace {

// The file's last kPackageTailSize bytes, or all of it when it is shorter, and
// its first bytes, where a RAR or 7z archive has its signature.
std::string ReadHeadAndTail(const std::string& path, std::string& head) {
    ScopedFile file(CreateFileW(SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) ThrowLastPackageError("Could not open", path);
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(file.get(), &length)) ThrowLastPackageError("Could not read", path);
    head.assign(kLibarchiveSignatureSize, '\0');
    DWORD got = 0;
    if (!ReadFile(file.get(), head.data(), static_cast<DWORD>(head.size()), &got, nullptr))
        ThrowLastPackageError("Could not read", path);
    head.resize(got);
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

// A RAR or 7z archive has no ZIP comment, so no info block: the user is asked,
// and the extraction says whether the archive can be read.
PackageInfo ReadPackageInfo(const std::string& path) {
    std::string head;
    PackageInfo info = ParsePackageTail(ReadHeadAndTail(path, head));
    if (info.outcome == PackageOutcome::Corrupt && IsLibarchiveSignature(head)) info.outcome = PackageOutcome::NoInfo;
    return info;
}
