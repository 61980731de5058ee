/*
 * Checks whether files may be created in the game's cars folder and in the program's own folder,
 * and when refused, offers a restart with administrator rights. IsFirstStart decides whether a
 * refusal in the program's folder is fatal. With the database missing there, a No, a declined
 * system prompt or a failed restart all end the program through EndWithoutDatabase. Otherwise each
 * of these returns, and the program goes on.
 */
#include "app/Elevation.h"

#include <windows.h>

#include "database/DataFolder.h"
#include "database/DatabaseFormat.h"
#include "game/GameInstall.h"
#include "platform/Errors.h"
#include "platform/Host.h"
#include "platform/Listing.h"

namespace {

constexpr char kProbeName[] = "vantrell-probe";

// Relative package paths among the arguments are read from here.
std::string CurrentFolder() {
    // The first call with zero length answers the size including the terminating null. The second
    // answers the characters copied without it, so the resize drops the null.
    DWORD length = GetCurrentDirectoryA(0, nullptr);
    std::string folder(length, '\0');
    folder.resize(GetCurrentDirectoryA(length, folder.data()));
    return folder;
}

// No database beside the program yet: it would have to be made there.
bool IsFirstStart() {
    // A single one of the three database files missing counts as a first start.
    for (const char* file : {kPlaceholderListFile, kCarListFile, kAssignmentFile})
        if (!FileExists(gAppDir + file)) return true;
    return false;
}

std::string BesideItself() {
    return "Vantrell must keep its database and its car store beside itself, in \"" + gAppDir + "\".";
}

// Without its database the program cannot go on: it ends, saying where it could.
[[noreturn]] void EndWithoutDatabase() {
    Ask(nullptr,
        BesideItself() + " It may not create files there:\r\n" + SystemReason(ERROR_ACCESS_DENIED) +
            "\r\n\r\nPut vantrell.exe in a folder of its own where you may write, for example "
            "C:\\Games\\Vantrell, and start it from there.",
        "Vantrell", MB_OK | MB_ICONEXCLAMATION);
    EndProgramAtOnce();
}

}  // namespace

void OfferAdministratorRestart(const std::string& arguments) {
    // With administrator rights already, a restart would meet the same refusal.
    if (TheHost().RunsElevated()) return;
    std::string denied;
    bool appDenied = false;
    for (const std::string& folder : {GameCarFolder(""), gAppDir}) {
        // Only ERROR_ACCESS_DENIED names a folder; any other result of the probe lets it pass.
        if (TheHost().ProbeFileCreation(folder, kProbeName) != ERROR_ACCESS_DENIED) continue;
        denied += "\r\n\"" + folder + "\"";
        // A denied game folder sets this false and a skipped program folder leaves it so. It ends
        // true only when the program's folder itself is denied.
        appDenied = folder == gAppDir;
    }
    if (denied.empty()) return;
    bool cannotStart = appDenied && IsFirstStart();
    std::string question =
        (cannotStart ? BesideItself() + " This first start would make them there.\r\n\r\n" : std::string()) +
        "Vantrell may not create or remove files in" + denied + ":\r\n" + SystemReason(ERROR_ACCESS_DENIED) +
        (cannotStart ? "\r\n\r\nThe folder is protected (for example under Program Files)."
                     : "\r\n\r\nThe folder is protected (for example under Program Files), so applying changes "
                       "and adding cars would fail.") +
        "\r\n\r\nDo you want to restart Vantrell as administrator?";
    if (Ask(nullptr, question, "Vantrell", MB_YESNO | MB_ICONQUESTION) != IDYES) {
        if (cannotStart) EndWithoutDatabase();
        return;
    }
    DWORD failure = TheHost().ShellRunAs(ProgramPath(), arguments, CurrentFolder());
    // Zero means the new instance was asked for, so this one ends at once and the new one can take
    // its place.
    if (failure == 0) EndProgramAtOnce();
    if (failure == ERROR_CANCELLED) {  // the user declined the system's prompt
        if (cannotStart) EndWithoutDatabase();
        return;
    }
    // Any other failure is told. Without cannotStart the program then returns and continues with
    // the user's own rights.
    Ask(nullptr,
        "Vantrell could not be started again as administrator:\r\n" + SystemReason(failure) +
            (cannotStart ? std::string() : "\r\n\r\nIt goes on with your own rights."),
        "Error", MB_OK | MB_ICONEXCLAMATION);
    if (cannotStart) EndWithoutDatabase();
}
