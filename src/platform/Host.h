#pragma once
// The few places where the program meets the user or the outside world
// directly. The product uses the real Win32 calls; tests install a scripted
// host so every path runs without a person and without real waiting.
#include <windows.h>
#include <commdlg.h>
#include <cstdlib>
#include <string>

class Host {
public:
    virtual ~Host() = default;
    // A modal message box; answers IDOK, IDYES, ... as MessageBoxA does.
    virtual int Ask(HWND owner, const std::string& text, const std::string& title, UINT style) = 0;
    // The same for a text in UTF-8, one that names a package (which may lie in
    // any folder): shown by MessageBoxW.
    virtual int AskUtf8(HWND owner, const std::string& text, const std::string& title, UINT style) = 0;
    // Ends the process at once: no window's closing handler runs.
    [[noreturn]] virtual void EndProgramAtOnce() = 0;
    // Seconds since midnight, as a fraction: a seed, never a measure of time.
    virtual double SecondsOfDay() = 0;
    // A monotonic count of milliseconds, for measuring waits: it never goes
    // back, and the day changing means nothing to it.
    virtual ULONGLONG Milliseconds() = 0;
    // Lets the GUI process the window events that are waiting.
    virtual void PumpEvents() = 0;
    // ShellExecuteA with the verb "open".
    virtual void ShellOpen(const std::string& target, const std::string& workingFolder) = 0;
    // ShellExecuteExW with the verb "runas": starts the program as administrator
    // after the system's consent prompt; `parameters` are UTF-8 (they name
    // packages). Answers 0 once the new process has been asked for, else the
    // system's error code (ERROR_CANCELLED when the user declined the prompt).
    virtual DWORD ShellRunAs(const std::string& program, const std::string& parameters,
                             const std::string& workingFolder) = 0;
    // Whether this process already has administrator rights.
    virtual bool RunsElevated() = 0;
    // Creates a file in `folder` (ending with a backslash), its name starting
    // with `namePrefix`, and removes it again; answers 0, or the system's error
    // code for what failed.
    virtual DWORD ProbeFileCreation(const std::string& folder, const std::string& namePrefix) = 0;
    // GetOpenFileNameW.
    virtual BOOL OpenFileDialog(OPENFILENAMEW* request) = 0;
    // GetLogicalDrives: bit 0 is A:, bit 1 B:, and so on.
    virtual DWORD LogicalDrives() = 0;
    // GetDriveTypeA of a drive's root, such as E:\.
    virtual UINT DriveType(const std::string& root) = 0;
};

// The host in use; the real one unless a test installed another.
Host& TheHost();
// Installs a host (a test's fake); nullptr restores the real one.
void UseHost(Host* host);
// The real host, whichever is in use (a fake that runs some things for real).
Host& RealHost();

// Short forms for the callers.
inline int Ask(HWND owner, const std::string& text, const std::string& title, UINT style) {
    return TheHost().Ask(owner, text, title, style);
}
inline int AskUtf8(HWND owner, const std::string& text, const std::string& title, UINT style) {
    return TheHost().AskUtf8(owner, text, title, style);
}
[[noreturn]] inline void EndProgramAtOnce() {
    TheHost().EndProgramAtOnce();
    std::abort();  // no host returns from here
}

// A function of a system library that most runs never call, found at its
// first use: each library the program is linked with is loaded at every start,
// and under Wine the shell's and the common dialogs' take a good part of it.
// nullptr, with the system's error code for GetLastError, when it cannot be had.
FARPROC SystemLibraryFunction(const char* library, const char* name);
template <class Function>
Function LateBound(const char* library, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(SystemLibraryFunction(library, name)));
}

// The full path of this program's own file; empty when the system cannot tell.
std::string ProgramPath();

// The real probe behind Host::ProbeFileCreation.
DWORD CreateAndRemoveFileIn(const std::string& folder, const std::string& namePrefix);

// Hands one window event to its window, with the keyboard handling of dialogs
// (Tab, Enter, Escape, access keys) for the active window.
void DispatchEvent(MSG& msg);

// Keeps window events flowing for about one second, so a final notice stays readable.
void PauseOneSecond();
// True once more than `milliseconds` have passed since `start` (a Milliseconds reading).
bool MillisecondsPassedSince(ULONGLONG start, ULONGLONG milliseconds);

// For long work that walks many small items: lets pending window events run
// once 10 ms have passed since the gate was made or they last ran, so the
// windows still answer at once, but not every small item pays for a look at
// the event queue (which under Wine also sends the windows' drawing out).
class EventGate {
public:
    EventGate();
    void LetThrough();

private:
    ULONGLONG lastRun_;
};
