#include "platform/FinalPath.h"

#include "platform/Errors.h"
#include "platform/Unicode.h"

std::string FinalPath(HANDLE handle, const std::string& path) {
    // The wide call with room enough: the ANSI one asks the system twice, once for the length.
    std::wstring resolved(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetFinalPathNameByHandleW(handle, resolved.data(), static_cast<DWORD>(resolved.size()), 0);
        if (length == 0) ThrowLastError("Could not tell whether this is a link:", path);
        if (length < resolved.size()) {
            resolved.resize(length);
            break;
        }
        resolved.resize(length);
    }
    std::string ansi;
    AnsiFromWide(resolved, ansi);  // a letter the code page lacks cannot match an ANSI path anyway
    return ansi;
}
