/*
 * Implements Host with the real Windows calls and keeps a global pointer to the host in use, which
 * UseHost can swap for another implementation. The timing and event helpers below go through
 * TheHost, so a swapped host controls their clock and event pumping.
 */
#include "startup/Host.h"

#include <shellapi.h>

namespace {

class RealHost final : public Host {
public:
    int Ask(HWND owner, const std::string& text, const std::string& title, UINT style) override {
        return MessageBoxA(owner, text.c_str(), title.c_str(), style);
    }
    [[noreturn]] void EndProgramAtOnce() override { ExitProcess(0); }
    double SecondsOfDay() override {
        SYSTEMTIME now;
        GetLocalTime(&now);
        // At 13:05:07.250 this gives 13*3600 + 5*60 + 7 + 0.25 = 47107.25 seconds.
        return now.wHour * 3600.0 + now.wMinute * 60.0 + now.wSecond + now.wMilliseconds / 1000.0;
    }
    ULONGLONG Milliseconds() override { return GetTickCount64(); }
    void PumpEvents() override {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // Keep the quit for the main loop that owns it.
                PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            DispatchEvent(msg);
        }
    }
    void ShellOpen(const std::string& target, const std::string& workingFolder) override {
        ShellExecuteA(nullptr, "open", target.c_str(), "", workingFolder.c_str(), SW_SHOWDEFAULT);
    }
    BOOL OpenFileDialog(OPENFILENAMEA* request) override { return GetOpenFileNameA(request); }
    DWORD LogicalDrives() override { return GetLogicalDrives(); }
    UINT DriveType(const std::string& root) override { return GetDriveTypeA(root.c_str()); }
};

RealHost gRealHost;
Host* gHost = &gRealHost;

}  // namespace

Host& TheHost() { return *gHost; }

void UseHost(Host* host) { gHost = host ? host : &gRealHost; }

Host& RealHost() { return gRealHost; }

void DispatchEvent(MSG& msg) {
    HWND active = GetActiveWindow();
    // The active window gets the first chance to handle the message as a dialog message; only the
    // messages it does not take are translated and dispatched.
    if (active && IsDialogMessageA(active, &msg)) return;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
}

bool MillisecondsPassedSince(ULONGLONG start, ULONGLONG milliseconds) {
    // The test is strictly greater, so exactly the given number of milliseconds after start still
    // counts as not passed.
    return TheHost().Milliseconds() - start > milliseconds;
}

void PauseOneSecond() {
    ULONGLONG start = TheHost().Milliseconds();
    // Events are pumped at least once and then continuously, so windows keep responding during the
    // second.
    do {
        TheHost().PumpEvents();
    } while (!MillisecondsPassedSince(start, 1000));
}
