/*
 * Implements the Host interface with direct Win32 calls, kept in one global object that gHost
 * points at until UseHost installs another, and reached by every caller through TheHost. The
 * shell, dialog and elevation functions that most runs never need are bound through LateBound and
 * SystemLibraryFunction on first use, each cached in a function-local static. DispatchEvent,
 * EventGate, PauseOneSecond and MillisecondsPassedSince read the clock and pump events only
 * through TheHost, so an installed host also decides how their waits pass.
 */
#include "platform/Host.h"

#include <shellapi.h>

#include <vector>

#include "platform/ScopedHandles.h"
#include "platform/Unicode.h"

namespace {

class RealHost final : public Host {
public:
    int Ask(HWND owner, const std::string& text, const std::string& title, UINT style) override {
        return MessageBoxA(owner, text.c_str(), title.c_str(), style);
    }
    int AskUtf8(HWND owner, const std::string& text, const std::string& title, UINT style) override {
        return MessageBoxW(owner, WideFromUtf8(text).c_str(), WideFromUtf8(title).c_str(), style);
    }
    [[noreturn]] void EndProgramAtOnce() override { ExitProcess(0); }
    double SecondsOfDay() override {
        SYSTEMTIME now;
        GetLocalTime(&now);
        // For 13:05:07.250 this gives 13*3600 + 5*60 + 7 + 0.25 = 47107.25.
        return now.wHour * 3600.0 + now.wMinute * 60.0 + now.wSecond + now.wMilliseconds / 1000.0;
    }
    ULONGLONG Milliseconds() override { return GetTickCount64(); }
    void PumpEvents() override {
        MSG msg;
        // PM_REMOVE takes each message off the queue, so the loop ends once nothing is waiting.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // Keep the quit for the main loop that owns it.
                PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            DispatchEvent(msg);
        }
    }
    void ShellOpen(const std::string& target, const std::string& workingFolder) override {
        // Bound once on the first call; when the function cannot be had, nothing is opened and no
        // error is reported.
        static const auto execute = LateBound<decltype(&ShellExecuteA)>("shell32.dll", "ShellExecuteA");
        if (execute) execute(nullptr, "open", target.c_str(), "", workingFolder.c_str(), SW_SHOWDEFAULT);
    }
    // Without the dialog's library, as with any other failure of the dialog, nothing is chosen.
    BOOL OpenFileDialog(OPENFILENAMEW* request) override {
        static const auto open = LateBound<decltype(&GetOpenFileNameW)>("comdlg32.dll", "GetOpenFileNameW");
        return open && open(request);
    }
    DWORD LogicalDrives() override { return GetLogicalDrives(); }
    UINT DriveType(const std::string& root) override { return GetDriveTypeA(root.c_str()); }
    DWORD ShellRunAs(const std::string& program, const std::string& parameters,
                     const std::string& workingFolder) override {
        // The program and folder are converted from the ANSI code page, the parameters from UTF-8.
        std::wstring file = WideFromAnsi(program), words = WideFromUtf8(parameters),
                     folder = WideFromAnsi(workingFolder);
        SHELLEXECUTEINFOW request{};
        request.cbSize = sizeof request;
        // SEE_MASK_NOASYNC makes the call return only once the launch has been handed on;
        // SEE_MASK_FLAG_NO_UI keeps the shell from showing its own error boxes.
        request.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
        request.lpVerb = L"runas";
        request.lpFile = file.c_str();
        request.lpParameters = words.c_str();
        request.lpDirectory = folder.c_str();
        request.nShow = SW_SHOWNORMAL;
        static const auto execute = LateBound<decltype(&ShellExecuteExW)>("shell32.dll", "ShellExecuteExW");
        // A failed launch answers with GetLastError, such as ERROR_CANCELLED when the consent
        // prompt is declined.
        return execute && execute(&request) ? 0 : GetLastError();
    }
    bool RunsElevated() override {
        HANDLE opened = nullptr;
        // A process whose token cannot be opened is taken as not elevated.
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened)) return false;
        ScopedKernelHandle token(opened);
        TOKEN_ELEVATION elevation{};
        DWORD size = 0;
        // A failed query also answers false.
        return GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof elevation, &size) &&
               elevation.TokenIsElevated;
    }
    DWORD ProbeFileCreation(const std::string& folder, const std::string& namePrefix) override {
        return CreateAndRemoveFileIn(folder, namePrefix);
    }
};

RealHost gRealHost;
Host* gHost = &gRealHost;

}  // namespace

Host& TheHost() { return *gHost; }

// nullptr restores the real host, so gHost is never null.
void UseHost(Host* host) { gHost = host ? host : &gRealHost; }

Host& RealHost() { return gRealHost; }

FARPROC SystemLibraryFunction(const char* library, const char* name) {
    // From the system folder only: a library of that name beside the program must not be loaded.
    char folder[MAX_PATH];
    UINT length = GetSystemDirectoryA(folder, sizeof folder);
    // A result of 0 is a failure, and one of the buffer's size or more is the size needed when it
    // is too small; either way nothing is loaded.
    if (length == 0 || length >= sizeof folder) return nullptr;
    // The module is never freed, so the address stays valid for callers that cache it in statics.
    HMODULE module = LoadLibraryA((std::string(folder, length) + "\\" + library).c_str());
    return module ? GetProcAddress(module, name) : nullptr;
}

std::string ProgramPath() {
    std::vector<char> path(MAX_PATH);
    for (;;) {
        DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // When the path does not fit, the call returns the buffer's size, so the buffer doubles
        // (260, 520, ...) until it does; a failure returns 0 and so an empty string.
        if (length < path.size()) return std::string(path.data(), length);
        path.resize(path.size() * 2);
    }
}

// The file is removed when its handle closes, also when the program is killed
// first; opening it with delete access shows that it may be removed.
DWORD CreateAndRemoveFileIn(const std::string& folder, const std::string& namePrefix) {
    // Named after the process, so two copies starting at once never meet.
    std::string name = folder + namePrefix + std::to_string(GetCurrentProcessId()) + "-";
    // Starting as "exists" runs the loop at least once; it goes on only while the name is taken,
    // trying "-0.tmp" up to "-99.tmp", and stops at success or any other error.
    DWORD failure = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 100 && failure == ERROR_FILE_EXISTS; ++attempt) {
        std::string path = name + std::to_string(attempt) + ".tmp";
        // CREATE_NEW never opens an existing file, and FILE_FLAG_DELETE_ON_CLOSE removes the file
        // when the ScopedFile closes at the end of the loop body.
        ScopedFile file(CreateFileA(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        failure = file.IsValid() ? 0 : GetLastError();
    }
    return failure;
}

void DispatchEvent(MSG& msg) {
    HWND active = GetActiveWindow();
    // When the active window's dialog handling takes the message, it is fully handled and must not
    // be dispatched again.
    if (active && IsDialogMessageW(active, &msg)) return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

bool MillisecondsPassedSince(ULONGLONG start, ULONGLONG milliseconds) {
    // Unsigned subtraction, strictly greater: with start 5000 and 1000 ms this is true from 6001
    // on.
    return TheHost().Milliseconds() - start > milliseconds;
}

EventGate::EventGate() : lastRun_(TheHost().Milliseconds()) {}

void EventGate::LetThrough() {
    constexpr ULONGLONG kIntervalMilliseconds = 10;
    ULONGLONG now = TheHost().Milliseconds();
    // With lastRun_ 1000, a reading of 1009 returns at once and 1010 pumps.
    if (now - lastRun_ < kIntervalMilliseconds) return;
    TheHost().PumpEvents();
    // The reading is taken before pumping, so time spent handling events counts toward the next
    // interval.
    lastRun_ = now;
}

void PauseOneSecond() {
    ULONGLONG start = TheHost().Milliseconds();
    // Pumps at least once, then until the host's clock shows more than 1000 ms; under a scripted
    // host the wait passes as fast as its Milliseconds advances.
    do {
        TheHost().PumpEvents();
    } while (!MillisecondsPassedSince(start, 1000));
}
