#include "platform/FinalPath.h"

#include "platform/Errors.h"

std::string FinalPath(HANDLE handle, const std::string& path) {
    std::string resolved(MAX_PATH, '\0');
    for (;;) {
        DWORD length = GetFinalPathNameByHandleA(handle, resolved.data(), static_cast<DWORD>(resolved.size()), 0);
        if (length == 0) ThrowLastError("Could not tell whether this is a link:", path);
        if (length < resolved.size()) {
            resolved.resize(length);
            return resolved;
        }
        resolved.resize(length);
    }
}
