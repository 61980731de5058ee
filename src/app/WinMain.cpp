#include <windows.h>

#include <optional>
#include <string>

#include "app/SingleInstance.h"
#include "app/StartupArguments.h"
#include "app/mMain.h"
#include "platform/Host.h"
#include "ui/CommandRunner.h"
#include "ui/PlayerFront.h"

namespace {

std::string ProgramFolder() {
    std::string path = ProgramPath();
    return path.substr(0, path.find_last_of('\\'));
}

// Libraries loaded later come from the system folder only, never from the
// program's folder or the current one. Bound late: systems without the update lack it.
void LoadLibrariesFromSystemFolderOnly() {
    using SetDirectories = BOOL(WINAPI*)(DWORD);
    auto set = reinterpret_cast<SetDirectories>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories")));
    if (set) set(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// A start that hands its packages to the running copy still says which words
// it could not use, and why it did not rebuild the database when asked to.
void TellRefusals(const StartupArguments& arguments) {
    for (const std::string& refusal : arguments.refusals) AskUtf8(nullptr, refusal, "Add Car", MB_OK | MB_ICONEXCLAMATION);
    if (arguments.config)
        Ask(nullptr,
            "Vantrell is already running, so it did not rebuild its database (-config). Close Vantrell, then start "
            "it with -config again.",
            "Vantrell", MB_OK | MB_ICONEXCLAMATION);
}

// Hands the packages to the copy already running, or starts the program and runs it until it closes.
int Run() {
    std::string folder = ProgramFolder();
    StartupArguments arguments = ReadStartupArguments(std::wstring(GetCommandLineW()));
    if (!BecomeTheRunningCopy(folder, PackagesNamedIn(arguments.packages))) {
        TellRefusals(arguments);
        return 0;
    }
    Main(folder, arguments);
    return RunMessageLoop();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    LoadLibrariesFromSystemFolderOnly();
    // A drive without a medium must count as a missing CD, not raise a system dialog.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    int exitCode = 1;
    // The last resort for what no command or start-up caught: say what went wrong rather than vanish.
    std::optional<std::string> failure = FailureOf([&] { exitCode = Run(); }, [](const std::exception& failure) {
        return FailureMessage("Vantrell has to close.", failure);
    });
    if (failure) ShowFailure(nullptr, *failure);
    return failure ? 1 : exitCode;
}
