#include <windows.h>

#include "archive/PackageInfo.h"
#include "platform/Errors.h"
#include "platform/ScopedHandles.h"

namespace {

// The file's last kPackageTailSize bytes, or all of it when it is shorter.
std::string ReadTail(const std::string& path) {
    ScopedFile file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) ThrowLastError("Could not open", path);
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(file.get(), &length)) ThrowLastError("Could not read", path);
    LONGLONG count = std::min<LONGLONG>(length.QuadPart, kPackageTailSize);
    LARGE_INTEGER start{};
    start.QuadPart = length.QuadPart - count;
    if (!SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN)) ThrowLastError("Could not read", path);
    std::string tail(static_cast<std::size_t>(count), '\0');
    DWORD got = 0;
    if (count > 0 && !ReadFile(file.get(), tail.data(), static_cast<DWORD>(count), &got, nullptr))
        ThrowLastError("Could not read", path);
    tail.resize(got);
    return tail;
}

}  // namespace

PackageInfo ReadPackageInfo(const std::string& path) { return ParsePackageTail(ReadTail(path)); }
