/*
 * Prepares the car data at start in a fixed order: an interrupted database change is redone, the
 * database is generated when asked, then loaded, stock copies are kept, and interrupted work is
 * recovered. Generation takes its stock cars from the first source available.
 */
#include "operations/Startup.h"

#include "database/CarDatabase.h"
#include "database/DataFolder.h"
#include "database/DatabaseFormat.h"
#include "game/GameInstall.h"
#include "operations/DatabaseChange.h"
#include "operations/Front.h"
#include "operations/GameCd.h"
#include "operations/Recovery.h"
#include "operations/StockCopies.h"
#include "platform/FileOps.h"
#include "platform/Listing.h"

namespace {

// True only when none of the three database files is at the program's folder.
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

void GenerateFrom(const std::string& stockCarsFolder) {
    ShowProgress(Progress::Step::GeneratingCarData);
    GenerateCarDatabase(stockCarsFolder, CommitDatabaseFiles);
}

void GenerateDatabase() {
    // Sources in order: a found CD, the kept copy, the game's own folders when allowed and agreed
    // to, and last the CD that EnsureGameCd demands.
    if (FindGameCd()) {
        GenerateFrom(CdCarsFolder());
        return;
    }
    if (FolderExists(KeptCopyFolder())) {
        GenerateFrom(KeptCopyFolder());
        return;
    }
    if (MayTakeGameFolders() && TheFront().TakeGameFolders(SearchedDrives(), GameCarsFolder())) {
        // The copy first: a start cut short after it generates from the copy, without asking again.
        MakeKeptCopy(GameCarFolder, StockCarFoldersIn(GameCarsFolder()));
        GenerateFrom(KeptCopyFolder());
        return;
    }
    EnsureGameCd();
    GenerateFrom(CdCarsFolder());
}

}  // namespace

StartupDecisions DecideStartup(const std::string& appDir, bool configSwitch) {
    StartupDecisions decisions;
    // Any missing database file or the switch forces reconfiguring, and reconfiguring always
    // regenerates; a missing car store alone also regenerates.
    decisions.reconfigure = !FileExists(appDir + kAssignmentFile) || !FileExists(appDir + kCarListFile) ||
                            !FileExists(appDir + kPlaceholderListFile) || configSwitch;
    decisions.generate = decisions.reconfigure || NothingAt(appDir + kCarStoreName);
    return decisions;
}

void PrepareCarData(bool generate) {
    RedoInterruptedDatabaseChange();
    if (generate) GenerateDatabase();
    LoadCarDatabase();
    try {
        // A failure to keep stock copies is told but does not stop the start.
        KeepStockCopies();
    } catch (const std::exception& failure) {
        TheFront().TellKeptCopyFailed(failure.what());
    }
    RecoverInterruptedWork(generate);
}
