#include "app/mMain.h"

#include <windows.h>

#include <optional>
#include <string>

#include "app/Elevation.h"
#include "app/StartupArguments.h"
#include "database/CarDatabase.h"
#include "database/DataFolder.h"
#include "database/DatabaseFormat.h"
#include "game/GameInstall.h"
#include "operations/Startup.h"
#include "platform/FileOps.h"
#include "platform/Host.h"
#include "platform/Listing.h"
#include "platform/Text.h"
#include "platform/Unicode.h"
#include "platform/cRegistry.h"
#include "ui/CommandRunner.h"
#include "ui/PlayerFront.h"
#include "ui/frmAbout.h"
#include "ui/frmMain.h"
#include "ui/frmStatus.h"

namespace {

constexpr char kGameKey[] = "SOFTWARE\\EA Games\\Need For Speed Hot Pursuit 2";

void FindGame() {
    cRegistry registry;
    registry.ClassKey(HKEY_LOCAL_MACHINE);
    registry.SectionKey(kGameKey);
    if (!registry.KeyExists()) {
        ShowFailure(nullptr, "NFS Hot Pursuit 2 doesn't appear to be installed on this computer.");
        EndProgramAtOnce();
    }
    registry.ValueKey("Install Dir");
    gGameDir = registry.Value().ToText();
    if (!IsGameFolder(gGameDir))
        ShowFailure(nullptr, "The NFS Hot Pursuit 2 installation appears to be corrupt. Please reinstall it.");
    registry.ValueKey("CD Drive");
    gRegistryCdDrive = registry.Value().ToText();
    gCdDrive = gRegistryCdDrive;
}

// Start-up as far as the main window.
StartupDecisions StartUp(const StartupArguments& arguments) {
    FindGame();
    OfferAdministratorRestart(ArgumentText(arguments));
    StartupDecisions decisions = DecideStartup(gAppDir, arguments.config);
    PrepareCarData(decisions.generate);
    RunWindowStage();
    return decisions;
}

}  // namespace

std::vector<std::string> PackagesNamedIn(const std::vector<std::string>& words) {
    std::vector<std::string> packages;
    // A folder or a missing path is passed on too: adding it refuses it with a message that names it.
    for (const std::string& word : words)
        if (!word.empty()) packages.push_back(FullPath(word));  // "" names nothing to refuse
    return packages;
}

void Main(const std::string& exeFolder, const std::string& arguments) {
    Main(exeFolder, ReadStartupArguments(arguments));
}

void Main(const std::string& exeFolder, const StartupArguments& arguments) {
    // Read before anything can change the current folder.
    std::vector<std::string> packages = PackagesNamedIn(arguments.packages);
    // What start-up knows before it asks anything: the store paths are whole from the start.
    gAppDir = WithTrailingBackslash(exeFolder);
    InstallNoticeBoard(&StatusNoticeBoard());
    InstallFront(&WindowsFront());
    StartupDecisions decisions;
    // A database that cannot be read or understood, a change cut short that
    // cannot be finished, or a window (the notice, the main window) that
    // cannot be made: say so and touch nothing more.
    std::optional<std::string> failure = FailureOf([&] { decisions = StartUp(arguments); }, FailureReason);
    if (failure) {
        DestroyStatusWindow();
        ShowFailure(nullptr, *failure);
        EndProgramAtOnce();
    }
    // The main window is up and works without the box.
    if (decisions.reconfigure)
        RunCommandOver(MainWindowHandle(), [] { return "The About box could not be shown."; },
                       [] { ShowAboutBox(MainWindowHandle()); });
    for (const std::string& refusal : arguments.refusals)
        AskUtf8(MainWindowHandle(), refusal, "Add Car", MB_OK | MB_ICONEXCLAMATION);
    AddPackagesToMainWindow(packages);
}

int RunMessageLoop() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        DispatchEvent(msg);
        // A failure no command caught ends the program with its message (WinMain).
        RethrowMainWindowFailure();
    }
    return static_cast<int>(msg.wParam);
}
