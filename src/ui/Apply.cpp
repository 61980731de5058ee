#include "ui/Apply.h"

#include <windows.h>

#include <string>

#include "database/CarDatabase.h"
#include "database/DatabaseFormat.h"
#include "database/FileOps.h"
#include "database/Listing.h"
#include "database/TextFile.h"
#include "startup/Errors.h"
#include "startup/GameInstall.h"
#include "startup/Host.h"
#include "startup/ScopedHandles.h"
#include "startup/frmStatus.h"
#include "ui/mExternal.h"

namespace {

// Beside each game car folder while it is rebuilt; names the game never uses.
constexpr char kFreshSuffix[] = ".vantrell-new";
constexpr char kOldSuffix[] = ".vantrell-old";

void RemoveLeftover(const std::string& path) {
    if (FolderExists(path)) DeleteFolderTree(path);
}

// Every file under the folder must be deletable before the folder is swapped
// out: a file that another program holds open keeps the old folder in place.
void CheckRemovable(const std::string& folder) {
    std::string base = folder + "\\";
    for (const ListedEntry& entry : ListEntries(base + "*", Listing::Everything)) {
        // A link is removed as a link; what it points to is not ours to check.
        if (entry.IsDotEntry() || entry.IsLink()) continue;
        std::string path = base + entry.name;
        if (entry.IsFolder()) {
            CheckRemovable(path);
            continue;
        }
        ScopedFile file(CreateFileA(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr));
        if (!file.IsValid()) ThrowLastError("Could not replace", path);
    }
}

void WriteAssignmentFile() { ReplaceFileContent(gAppDir + kAssignmentFile, AssignmentFileText(gAppliedPlaceholders)); }

// Fills `fresh` with the stock files and the chosen car's files over them;
// on failure removes what was built and passes the failure on.
void BuildFreshFolder(const std::string& fresh, const PlaceholderEntry& chosen) {
    CreateFolder(fresh);
    TempPath building(fresh, TempPath::Kind::Folder);
    CopyFolderFiles(CdCarFolder(chosen.Folder), fresh, chosen.Folder);
    CopyFolderFiles(CarDataFolder(gCars(chosen.CarIndex).DataFolder), fresh, chosen.Folder);
    building.Keep();
}

// Puts the fresh folder in the game folder's place; on failure the game
// folder is as it was and the fresh one is gone.
void SwapIn(const std::string& fresh, const std::string& game, const std::string& old) {
    TempPath unplaced(fresh, TempPath::Kind::Folder);
    bool hadOld = FolderExists(game);
    if (hadOld) {
        CheckRemovable(game);
        RenameFolder(game, old);
    }
    try {
        RenameFolder(fresh, game);
    } catch (...) {
        if (hadOld) MoveFileA(old.c_str(), game.c_str());  // back in place; the rename's failure is reported
        throw;
    }
    unplaced.Keep();
}

// Rebuilds placeholder i's game folder; the old content is left beside it
// under kOldSuffix.
void RebuildPlaceholder(int i) {
    const PlaceholderEntry& chosen = gPlaceholders(i);
    std::string game = GameCarFolder(chosen.Folder);
    std::string fresh = game + kFreshSuffix, old = game + kOldSuffix;
    RemoveLeftover(fresh);
    RemoveLeftover(old);
    BuildFreshFolder(fresh, chosen);
    ShowStatus("Deleting old car files...");
    SwapIn(fresh, game, old);
}

void ShowFinalNotice(const std::string& text) {
    ShowStatus(text);
    PauseOneSecond();
    HideStatus();
}

}  // namespace

void ApplyChanges() {
    if (!HasPendingChanges()) {
        ShowFinalNotice("There were no changes to be made.");
        return;
    }
    ShowStatus("Applying changes...");
    bool unrecorded = false;  // a rebuilt placeholder that the assignment file does not show yet
    auto recordRebuilt = [&unrecorded] {
        if (unrecorded) WriteAssignmentFile();
        unrecorded = false;
    };
    try {
        for (int i = 1; i <= gPlaceholders.Count(); ++i) {
            if (gPlaceholders(i).CarIndex == gAppliedPlaceholders(i).CarIndex) continue;
            // The CD prompt can end the program at once: the file must already
            // tell what the game holds. (Not written each time: every write
            // waits for the disk.)
            if (!GameCdPresent()) recordRebuilt();
            EnsureGameCd();
            RebuildPlaceholder(i);
            gAppliedPlaceholders(i).CarIndex = gPlaceholders(i).CarIndex;
            unrecorded = true;
            RemoveLeftover(GameCarFolder(gPlaceholders(i).Folder) + kOldSuffix);
        }
    } catch (...) {
        try {
            recordRebuilt();
        } catch (...) {
            // The failure that stopped the rebuild is the one to report.
        }
        throw;
    }
    WriteAssignmentFile();
    gAppliedPlaceholders = gPlaceholders;
    ShowFinalNotice("Changes applied successfully.");
}

void RunGame() {
    if (HasPendingChanges()) ApplyChanges();
    std::string workingFolder = gGameDir.empty() ? gGameDir : gGameDir.substr(0, gGameDir.size() - 1);
    ShellOpen(GameProgram(), workingFolder);
}
