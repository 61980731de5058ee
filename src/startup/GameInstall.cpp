/*
 * Holds the game, CD and program folders set at start-up and builds the executable and car-folder
 * paths from them by plain concatenation, relying on each folder's trailing backslash.
 * EnsureGameCd cycles through a status notice, a CD check and an OK/Cancel question until the CD
 * is found.
 */
#include "startup/GameInstall.h"

#include <windows.h>

#include "database/Listing.h"
#include "startup/Host.h"
#include "startup/frmStatus.h"

std::string gGameDir;
std::string gCdDrive;
std::string gAppDir;

namespace {

constexpr char kGameProgram[] = "NFSHP2.exe";

}  // namespace

bool IsGameFolder(const std::string& folder) { return OrdinaryFileExists(folder + kGameProgram); }

bool GameCdPresent() {
    try {
        return IsGameFolder(gCdDrive);
    } catch (...) {
        // A drive that reports an error counts as holding no CD.
        return false;
    }
}

void EnsureGameCd() {
    for (;;) {
        ShowStatus("Checking for NFS HP2 CD...");
        bool present = GameCdPresent();
        // The notice is hidden before the question box appears and is shown again on the next
        // pass.
        HideStatus();
        if (present) return;
        int answer = Ask(nullptr,
                         "The NFS Hot Pursuit 2 CD is not in your CD Drive (" + gCdDrive +
                             ").\r\n\r\nPlease insert it now and click on OK to continue or Cancel to exit.",
                         "Insert NFS HP2 CD", MB_OKCANCEL | MB_ICONINFORMATION);
        if (answer != IDOK) EndProgramAtOnce();
    }
}

std::string GameProgram() { return gGameDir + kGameProgram; }

// The game's folder is spelled "cars"; the CD's is listed as "Cars" and copied from as "cars".
std::string GameCarFolder(const std::string& folder) { return gGameDir + "cars\\" + folder; }

std::string CdCarsFolder() { return gCdDrive + "Cars"; }

std::string CdCarFolder(const std::string& folder) { return gCdDrive + "cars\\" + folder; }

std::string CarStoreFolder() { return gAppDir + "cardata"; }

std::string CarDataFolder(const std::string& dataFolder) { return CarStoreFolder() + "\\" + dataFolder; }
