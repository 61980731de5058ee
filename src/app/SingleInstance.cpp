#include "app/SingleInstance.h"

#include <windows.h>

#include "platform/Host.h"
#include "ui/PackageHandOff.h"

namespace {

constexpr ULONGLONG kWindowWaitMilliseconds = 60000;
constexpr DWORD kLookEveryMilliseconds = 100;
constexpr UINT kHandOffMilliseconds = 10000;

// Global: two users' sessions on one program folder would harm it as much as
// two copies in one session. Only the name of a kernel object may hold no
// backslash, so the folder goes in as a key.
std::string MutexName(const std::string& programFolder) {
    return "Global\\Vantrell.Folder." + ProgramFolderKey(programFolder);
}

bool Owns(DWORD waited) { return waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED; }

// The running copy may bring its window to the front: this start is the one the player just made.
bool HandOver(HWND window, const std::vector<std::string>& packages) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    AllowSetForegroundWindow(process);
    std::string bytes = PackageListBytes(packages);
    COPYDATASTRUCT data{kPackageListTag, static_cast<DWORD>(bytes.size()), bytes.empty() ? nullptr : bytes.data()};
    DWORD_PTR accepted = 0;
    return SendMessageTimeoutA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                               kHandOffMilliseconds, &accepted) &&
           accepted;
}

void TellNotHandedOver(const std::string& programFolder, const std::string& why,
                       const std::vector<std::string>& packages) {
    std::string text = "Vantrell is already running from \"" + programFolder + "\", but " + why;
    if (!packages.empty()) {
        text += "\r\n\r\nThese packages were not added; open them again once its window is up:";
        for (const std::string& package : packages) text += "\r\n\"" + package + "\"";
    }
    Ask(nullptr, text, "Vantrell", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

bool BecomeTheRunningCopy(const std::string& programFolder, const std::vector<std::string>& packages) {
    // Held until the process ends, however it ends: the system then lets the next copy have it.
    HANDLE mutex = CreateMutexA(nullptr, FALSE, MutexName(programFolder).c_str());
    // Made by a copy with administrator rights, it may be closed to this one: that copy runs.
    if (!mutex && GetLastError() != ERROR_ACCESS_DENIED) return true;
    if (mutex && Owns(WaitForSingleObject(mutex, 0))) return true;
    ULONGLONG start = GetTickCount64();
    for (;;) {
        if (HWND window = FindListeningWindow(programFolder)) {
            if (!HandOver(window, packages)) TellNotHandedOver(programFolder, "its window does not answer.", packages);
            return false;
        }
        if (mutex) {
            if (Owns(WaitForSingleObject(mutex, kLookEveryMilliseconds))) return true;
        } else {
            Sleep(kLookEveryMilliseconds);
        }
        if (GetTickCount64() - start > kWindowWaitMilliseconds) {
            TellNotHandedOver(programFolder,
                              "its window has not come up within a minute: it may be waiting for an answer "
                              "(the CD, say) or for a file.",
                              packages);
            return false;
        }
    }
}
