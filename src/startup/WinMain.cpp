#include <windows.h>

#include <string>

#include "startup/CommandLine.h"
#include "startup/Errors.h"
#include "startup/mMain.h"

namespace {

std::string ProgramFolder() {
    char path[MAX_PATH * 4];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of('\\'));
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // A drive without a medium must count as a missing CD, not raise a system dialog.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    try {
        Main(ProgramFolder(), ArgumentsOf(GetCommandLineA()));
        return RunMessageLoop();
    } catch (const std::exception& failure) {
        // The last resort: say what went wrong rather than vanish.
        ReportFailure(nullptr, "Vantrell has to close.", failure);
        return 1;
    }
}
