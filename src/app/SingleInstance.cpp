#include "app/SingleInstance.h"

#include <windows.h>
#include <tlhelp32.h>

#include "platform/Host.h"
#include "platform/ScopedHandles.h"
#include "platform/Unicode.h"
#include "ui/PackageHandOff.h"
#include "ui/PackageList.h"

namespace {

constexpr ULONGLONG kWindowWaitMilliseconds = 60000;
// Long enough for a copy started a moment earlier to show its window.
constexpr ULONGLONG kSquatCheckMilliseconds = 5000;
constexpr DWORD kLookEveryMilliseconds = 100;
constexpr UINT kHandOffMilliseconds = 10000;

// Local: the user's own session. Only the name of a kernel object may hold no
// backslash, so the folder goes in as a key.
std::string MutexName(const std::string& programFolder) {
    return "Local\\Vantrell.Folder." + ProgramFolderKey(programFolder);
}

ULONGLONG CreationTime(HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
    return (static_cast<ULONGLONG>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

std::string ImagePath(HANDLE process) {
    char path[32768];
    DWORD length = sizeof path;
    return QueryFullProcessImageNameA(process, 0, path, &length) ? std::string(path, length) : std::string();
}

// Another process started from this very program file before this one (the
// lower id first when both started in the same tick). Any program can hold the
// lock's name, but only such a copy means that Vantrell is really running.
bool EarlierCopyRuns() {
    std::string program = ProgramPath();
    DWORD self = GetCurrentProcessId();
    ULONGLONG selfCreated = CreationTime(GetCurrentProcess());
    ScopedFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.IsValid()) return true;  // cannot tell: the lock is taken at its word
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot.get(), &entry); more; more = Process32Next(snapshot.get(), &entry)) {
        if (entry.th32ProcessID == self) continue;
        ScopedKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
        if (!process.IsValid() || lstrcmpiA(ImagePath(process.get()).c_str(), program.c_str()) != 0) continue;
        ULONGLONG created = CreationTime(process.get());
        if (created < selfCreated || (created == selfCreated && entry.th32ProcessID < self)) return true;
    }
    return false;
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
    std::string text = "Vantrell is already running from \"" + Utf8FromAnsi(programFolder) + "\", but " + why;
    if (!packages.empty()) {
        text += "\r\n\r\nThese packages were not added; open them again once its window is up:";
        for (const std::string& package : packages) text += "\r\n\"" + package + "\"";
    }
    AskUtf8(nullptr, text, "Vantrell", MB_OK | MB_ICONEXCLAMATION);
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
        if (GetTickCount64() - start > kSquatCheckMilliseconds && !EarlierCopyRuns()) return true;
        if (GetTickCount64() - start > kWindowWaitMilliseconds) {
            TellNotHandedOver(programFolder,
                              "its window has not come up within a minute: it may be waiting for an answer "
                              "(the CD, say) or for a file.",
                              packages);
            return false;
        }
    }
}
