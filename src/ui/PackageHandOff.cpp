#include "ui/PackageHandOff.h"

#include <cstdint>
#include <cstdio>

#include "platform/Host.h"

namespace {

constexpr UINT kCopyGlobalData = 0x0049;  // WM_COPYGLOBALDATA: the shell's drops carry their file list with it
constexpr DWORD kAllowMessage = 1;        // MSGFLT_ALLOW

std::string LongForm(const std::string& folder) {
    DWORD length = GetLongPathNameA(folder.c_str(), nullptr, 0);
    if (length == 0) return folder;  // a folder that cannot be read keeps its spelling
    std::string path(length, '\0');
    path.resize(GetLongPathNameA(folder.c_str(), path.data(), length));
    return path.empty() ? folder : path;
}

std::string PropertyName(const std::string& programFolder) { return "Vantrell.Folder." + ProgramFolderKey(programFolder); }

BOOL CALLBACK CheckWindow(HWND window, LPARAM found) {
    auto* search = reinterpret_cast<std::pair<std::string, HWND>*>(found);
    if (!GetPropA(window, search->first.c_str())) return TRUE;
    search->second = window;
    return FALSE;
}

}  // namespace

std::string ProgramFolderKey(const std::string& folder) {
    // "D:" alone would name the current folder of drive D.
    std::string path = LongForm(!folder.empty() && folder.back() == '\\' ? folder : folder + '\\');
    if (path.empty() || path.back() != '\\') path += '\\';
    CharUpperBuffA(path.data(), static_cast<DWORD>(path.size()));
    std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
    for (unsigned char c : path) hash = (hash ^ c) * 1099511628211ULL;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

void ListenForPackages(HWND mainWindow, const std::string& programFolder) {
    SetPropA(mainWindow, PropertyName(programFolder).c_str(), reinterpret_cast<HANDLE>(1));
    // Windows 7 and later: a copy with administrator rights takes messages from lower rights only when told.
    using Filter = BOOL(WINAPI*)(HWND, UINT, DWORD, void*);
    static const auto allow = LateBound<Filter>("user32.dll", "ChangeWindowMessageFilterEx");
    if (!allow) return;
    for (UINT message : {static_cast<UINT>(WM_COPYDATA), static_cast<UINT>(WM_DROPFILES), kCopyGlobalData})
        allow(mainWindow, message, kAllowMessage, nullptr);
}

void StopListeningForPackages(HWND mainWindow, const std::string& programFolder) {
    RemovePropA(mainWindow, PropertyName(programFolder).c_str());
}

HWND FindListeningWindow(const std::string& programFolder) {
    std::pair<std::string, HWND> search{PropertyName(programFolder), nullptr};
    EnumWindows(CheckWindow, reinterpret_cast<LPARAM>(&search));
    return search.second;
}
