#include "operations/Startup.h"

#include "database/CarDatabase.h"
#include "database/DataFolder.h"
#include "database/DatabaseFormat.h"
#include "game/GameInstall.h"
#include "operations/DatabaseChange.h"
#include "operations/Recovery.h"
#include "operations/StockCopies.h"
#include "platform/FileOps.h"
#include "platform/Listing.h"

namespace {

bool NoDatabaseFile() {
    for (const char* file : {kAssignmentFile, kCarListFile, kPlaceholderListFile})
        if (!NothingAt(gAppDir + file)) return false;
    return true;
}

// Only a first start may take the game's folders: later, Vantrell's own
// rebuilds may have put add-ons in them.
bool MayTakeGameFolders() {
    return NoDatabaseFile() && !FolderExists(KeptCopyFolder()) && IsGameFolder(gGameDir) &&
           !StockCarFoldersIn(GameCarsFolder()).empty();
}

void GenerateDatabase(const StartupFront& front) {
    if (FindGameCd()) {
        GenerateCarDatabase(CdCarsFolder(), CommitDatabaseFiles);
        return;
    }
    if (FolderExists(KeptCopyFolder())) {
        GenerateCarDatabase(KeptCopyFolder(), CommitDatabaseFiles);
        return;
    }
    if (MayTakeGameFolders() && front.takeGameFolders()) {
        // The copy first: a start cut short after it generates from the copy, without asking again.
        MakeKeptCopy(GameCarFolder, StockCarFoldersIn(GameCarsFolder()));
        GenerateCarDatabase(KeptCopyFolder(), CommitDatabaseFiles);
        return;
    }
    EnsureGameCd();
    GenerateCarDatabase(CdCarsFolder(), CommitDatabaseFiles);
}

}  // namespace

StartupDecisions DecideStartup(const std::string& appDir, bool configSwitch) {
    StartupDecisions decisions;
    decisions.reconfigure = !FileExists(appDir + kAssignmentFile) || !FileExists(appDir + kCarListFile) ||
                            !FileExists(appDir + kPlaceholderListFile) || configSwitch;
    decisions.generate = decisions.reconfigure || NothingAt(appDir + kCarStoreName);
    return decisions;
}

void PrepareCarData(bool generate, const StartupFront& front) {
    RedoInterruptedDatabaseChange();
    if (generate) GenerateDatabase(front);
    LoadCarDatabase();
    try {
        KeepStockCopies();
    } catch (const std::exception& failure) {
        front.keptCopyFailed(failure);
    }
    RecoverInterruptedWork(generate);
}
