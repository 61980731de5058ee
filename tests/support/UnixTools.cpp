/*
 * Reaches the Unix side of a Wine machine: paths go out through drive Z: and come back through
 * Wine's kernel32 export, shell commands run through /bin/sh, and folder links are made as
 * junctions or else as Unix symbolic links.
 */
#include "support/UnixTools.h"

#include <windows.h>
#include <winioctl.h>

#include <cstring>

std::string WindowsPath(std::string unixPath) {
    for (char& c : unixPath)
        if (c == '/') c = '\\';
    // "/tmp/x" becomes "Z:\tmp\x".
    return "Z:" + unixPath;
}

std::string UnixPath(const std::string& path) {
    using ToUnix = char*(CDECL*)(const WCHAR*);
    auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("kernel32"), "wine_get_unix_file_name")));
    if (!toUnix) return {};
    std::wstring wide(path.begin(), path.end());
    char* unix = toUnix(wide.c_str());
    std::string result = unix ? unix : "";
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

bool RunUnixCommand(const std::string& command, const std::string& scratchFolder) {
    std::string marker = scratchFolder + "unix-command-done";
    // The command is not waited for, so a marker file touched after it in the scratch folder
    // signals that it ended.
    std::string commandLine = "/bin/sh -c \"" + command + "; touch '" + UnixPath(marker) + "'\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Polls every 5 ms, up to 2000 times (about 10 seconds); the result is true only if the marker
    // appeared and was deleted.
    for (int wait = 0; wait < 2000 && GetFileAttributesA(marker.c_str()) == INVALID_FILE_ATTRIBUTES; ++wait) Sleep(5);
    return DeleteFileA(marker.c_str());
}

bool MakeFolderLink(const std::string& link, const std::string& target, const std::string& scratchFolder) {
    struct MountPoint {
        DWORD tag;
        WORD dataLength, reserved, substituteOffset, substituteLength, printOffset, printLength;
        WCHAR names[2 * MAX_PATH + 8];
    } request{};
    std::wstring substitute = L"\\??\\" + std::wstring(target.begin(), target.end());
    WORD bytes = static_cast<WORD>(substitute.size() * sizeof(WCHAR));
    std::memcpy(request.names, substitute.c_str(), bytes + sizeof(WCHAR));
    request.tag = IO_REPARSE_TAG_MOUNT_POINT;
    request.substituteLength = bytes;
    request.printOffset = bytes + sizeof(WCHAR);
    request.dataLength = static_cast<WORD>(8 + bytes + 2 * sizeof(WCHAR));
    CreateDirectoryA(link.c_str(), nullptr);
    HANDLE handle = CreateFileA(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    DWORD returned;
    bool made = handle != INVALID_HANDLE_VALUE &&
                DeviceIoControl(handle, FSCTL_SET_REPARSE_POINT, &request, request.dataLength + 8, nullptr, 0,
                                &returned, nullptr);
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    if (made) return true;
    RemoveDirectoryA(link.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so the reparse-point test alone would pass for a
    // missing link.
    return RunUnixCommand("ln -s '" + UnixPath(target) + "' '" + UnixPath(link) + "'", scratchFolder) &&
           (GetFileAttributesA(link.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT) &&
           GetFileAttributesA(link.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void RemoveFolderLink(const std::string& link, const std::string& scratchFolder) {
    // RemoveDirectoryA removes a junction itself; a Unix link it cannot remove goes through rm -f.
    if (!RemoveDirectoryA(link.c_str())) RunUnixCommand("rm -f '" + UnixPath(link) + "'", scratchFolder);
}
