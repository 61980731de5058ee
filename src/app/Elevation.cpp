#include "app/Elevation.h"

#include <windows.h>

#include "database/DataFolder.h"
#include "game/GameInstall.h"
#include "platform/Errors.h"
#include "platform/Host.h"

namespace {

constexpr char kProbeName[] = "vantrell-probe";

// Relative package paths among the arguments are read from here.
std::string CurrentFolder() {
    DWORD length = GetCurrentDirectoryA(0, nullptr);
    std::string folder(length, '\0');
    folder.resize(GetCurrentDirectoryA(length, folder.data()));
    return folder;
}

}  // namespace

void OfferAdministratorRestart(const std::string& arguments) {
    // With administrator rights already, a restart would meet the same refusal.
    if (TheHost().RunsElevated()) return;
    std::string denied;
    for (const std::string& folder : {GameCarFolder(""), gAppDir})
        if (TheHost().ProbeFileCreation(folder, kProbeName) == ERROR_ACCESS_DENIED) denied += "\r\n\"" + folder + "\"";
    if (denied.empty()) return;
    std::string question = "Vantrell may not create or remove files in" + denied + ":\r\n" +
                           SystemReason(ERROR_ACCESS_DENIED) +
                           "\r\n\r\nThe folder is protected (for example under Program Files), so applying changes "
                           "and adding cars would fail.\r\n\r\nDo you want to restart Vantrell as administrator?";
    if (Ask(nullptr, question, "Vantrell", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    DWORD failure = TheHost().ShellRunAs(ProgramPath(), arguments, CurrentFolder());
    if (failure == 0) EndProgramAtOnce();
    if (failure == ERROR_CANCELLED) return;  // the user declined the system's prompt
    Ask(nullptr,
        "Vantrell could not be started again as administrator:\r\n" + SystemReason(failure) +
            "\r\n\r\nIt goes on with your own rights.",
        "Error", MB_OK | MB_ICONEXCLAMATION);
}
