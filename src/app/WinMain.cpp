#include <windows.h>

#include <string>

#include "app/CommandLine.h"
#include "app/SingleInstance.h"
#include "app/mMain.h"
#include "platform/Errors.h"
#include "platform/Host.h"

namespace {

std::string ProgramFolder() {
    std::string path = ProgramPath();
    return path.substr(0, path.find_last_of('\\'));
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // A drive without a medium must count as a missing CD, not raise a system dialog.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    try {
        std::string folder = ProgramFolder(), arguments = ArgumentsOf(GetCommandLineA());
        if (!BecomeTheRunningCopy(folder, PackagesNamedIn(arguments))) return 0;
        Main(folder, arguments);
        return RunMessageLoop();
    } catch (const std::exception& failure) {
        // The last resort: say what went wrong rather than vanish.
        ReportFailure(nullptr, "Vantrell has to close.", failure);
        return 1;
    }
}
