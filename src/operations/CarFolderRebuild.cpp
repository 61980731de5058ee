#include "operations/CarFolderRebuild.h"

#include <windows.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "database/CarDatabase.h"
#include "database/CarTableEdits.h"
#include "database/DataFolder.h"
#include "database/DatabaseFormat.h"
#include "database/HeldStore.h"
#include "game/GameInstall.h"
#include "operations/Front.h"
#include "operations/Journal.h"
#include "operations/RecoveryPlan.h"
#include "operations/StockCopies.h"
#include "platform/DiskFlush.h"
#include "platform/Errors.h"
#include "platform/FileOps.h"
#include "platform/FileSteps.h"
#include "platform/HeldFolder.h"
#include "platform/Listing.h"
#include "platform/ScopedHandles.h"
#include "platform/Text.h"
#include "platform/TextFile.h"

namespace {

// Hides the notice when a copy ends, however it ends; the next copy's first
// notice may take its place before anyone sees it go.
struct HideNoticeWhenIdle {
    HideNoticeWhenIdle() = default;
    HideNoticeWhenIdle(const HideNoticeWhenIdle&) = delete;
    HideNoticeWhenIdle& operator=(const HideNoticeWhenIdle&) = delete;
    ~HideNoticeWhenIdle() { TheFront().HideWhenIdle(); }
};

// Every file under the folder must be deletable before the folder is swapped
// out: a file that another program holds open keeps the old folder in place.
// Each entry is judged on the handle that tries the deletion's access.
void CheckRemovable(const HeldFolder& folder) {
    for (const ListedEntry& entry : folder.List(Listing::Everything)) {
        if (entry.IsDotEntry()) continue;
        std::string path = folder.Path() + entry.name;
        ScopedFile opened = OpenEntry(folder, entry.name, DELETE | FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS);
        if (!opened.IsValid()) ThrowLastError("Could not replace", path);
        DWORD attributes = HandleAttributes(opened.get());
        // A link is removed as a link, where the system can; what it points to is not ours to check.
        if (!folder.Holds(opened.get(), entry.name, attributes))
            CheckLinkRemovable(path);
        else if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            CheckRemovable(HeldFolder(path));
    }
}

// One placeholder's folders: the game folder and the two beside it while it is rebuilt.
struct Folders {
    explicit Folders(const std::string& placeholder)
        : name(placeholder), game(GameCarFolder(placeholder)), fresh(game + kFreshSuffix), old(game + kOldSuffix) {}
    std::string name, game, fresh, old;
};

// A source folder that is gone would read as empty: the rebuilt folder would
// lack its files while the record said it held the car.
void CheckSourceFolder(const std::string& folder, const std::string& what, const std::string& placeholder) {
    if (!FolderExists(folder))
        throw std::runtime_error(what + " \"" + folder + "\" is missing, so the car folder '" + placeholder +
                                 "' cannot be rebuilt. The game was not changed.");
}

void CheckSources(const Folders& folders, short car) {
    CheckSourceFolder(KeptCarFolder(folders.name), "The kept copy of the stock car", folders.name);
    // Stock cars take nothing from the store.
    if (IsAddonCar(gCars(car)))
        CheckSourceFolder(CarDataFolder(gCars(car).DataFolder), "The car's folder in the car store", folders.name);
}

// Fills the fresh folder with the stock files and the car's files over them,
// all on disk before this returns; on failure removes what was built.
void BuildFreshFolder(const Folders& folders, short car, RebuildFolders& held) {
    // Nothing is copied through a store or a kept copy that is a link.
    const HeldStores& stores = held.Stores();
    HeldFolder stock = HoldStoreFolder(stores.kept, folders.name);
    HeldFolder addon = HoldStoreFolder(stores.store, gCars(car).DataFolder);
    CreateFolder(folders.fresh);
    TempPath building(folders.fresh, TempPath::Kind::Folder);
    {
        // Nothing is written through a new folder that was swapped for a link the moment it was made.
        HeldFolder fresh = HoldEntry(held.GameCars(), EntryName(folders.fresh), "copy");
        // Made empty just now, and never listed: each copy is a new file, so
        // one that another program put there meanwhile stops the copy.
        std::vector<std::string> built;
        UnflushedFiles copies;  // closed before the folder can go on failure
        CopyCarFiles(stock, fresh, built, folders.name, &copies);
        CopyCarFiles(addon, fresh, built, folders.name, &copies);
        copies.FlushAll();
    }
    building.Keep();
}

// The journal as it was before the swap was named: a game folder whose
// content is not known stays so until it is rebuilt.
void ForgetSwap(const Folders& folders, std::optional<short> from, short car) {
    try {
        if (from)
            ClearJournal(gAppDir);
        else
            WriteJournal(gAppDir, FolderRebuild{folders.name, car});
    } catch (const std::exception&) {
        // The failure that ended the swap is the one to report; the next start sorts out the rest.
    }
}

// The system's error code when the old folder cannot be renamed back in place.
DWORD PutOldFolderBack(const Folders& folders) {
    AnnounceFileStep(FileStep::Rename, folders.game, folders.old);
    return MoveFileExA(folders.old.c_str(), folders.game.c_str(), MOVEFILE_WRITE_THROUGH) ? ERROR_SUCCESS
                                                                                           : GetLastError();
}

// Puts the fresh folder in the game folder's place. On failure the game
// folder is back as it was and the fresh one is gone; when even putting it
// back fails, the journal stays for the next start to finish.
void SwapIn(const Folders& folders, std::optional<short> from, short car, RebuildFolders& held) {
    bool hadGameFolder = FolderExists(folders.game);
    {
        TempPath unplaced(folders.fresh, TempPath::Kind::Folder);
        if (hadGameFolder) {
            HeldFolder game(folders.game);  // let go before the swap renames it
            // A linked game folder is swapped as a link, where the system can.
            if (game.IsEntryOf(held.GameCars(), EntryName(folders.game)))
                CheckRemovable(game);
            else
                CheckLinkRemovable(folders.game);
        }
        WriteJournal(gAppDir, FolderSwap{folders.name, from, car});
        unplaced.Keep();  // the journal now says it is whole: only the swap's own undoing removes it
    }
    try {
        if (hadGameFolder) RenameFolder(folders.game, folders.old);
        RenameFolder(folders.fresh, folders.game);
    } catch (const std::exception& failure) {
        DWORD code = hadGameFolder && !FolderExists(folders.game) ? PutOldFolderBack(folders) : ERROR_SUCCESS;
        if (code != ERROR_SUCCESS) {
            throw std::runtime_error(std::string(failure.what()) + "\r\n\r\nThe old car folder could not be put back: " +
                                     SystemError("Could not rename the folder \"" + folders.old + "\" to",
                                                 folders.game, code)
                                         .what() +
                                     "\r\nVantrell puts it back when it next starts.");
        }
        ForgetSwap(folders, from, car);
        TempPath unplaced(folders.fresh, TempPath::Kind::Folder);  // goes as the failure leaves
        throw;
    }
}

}  // namespace

const HeldFolder& RebuildFolders::GameCars() {
    if (!gameCars_) gameCars_.emplace(GameCarsFolder());
    return *gameCars_;
}

const HeldStores& RebuildFolders::Stores() {
    if (!stores_) stores_ = HoldCarStoreAndKeptCopy();
    return *stores_;
}

void RebuildCarFolder(int i, short car, RebuildFolders& held) {
    const PlaceholderEntry& applied = gAppliedPlaceholders(i);
    Folders folders(applied.Folder);
    std::optional<short> from;
    if (applied.CarIndex >= 1 && applied.CarIndex <= gCars.Count()) from = applied.CarIndex;
    StockFilesOf(folders.name);
    CheckSources(folders, car);
    // A swap that failed before may have left the old folder aside as the only copy of the car.
    if (!FolderExists(folders.game) && FolderExists(folders.old)) RenameFolder(folders.old, folders.game);
    // Until the swap is named, only the journal can tell that the game folder's
    // content is not known; a journal left naming an earlier swap no longer holds.
    if (!from)
        WriteJournal(gAppDir, FolderRebuild{folders.name, car});
    else
        ClearJournal(gAppDir);
    DeleteEntryTreeIfThere(held.GameCars(), EntryName(folders.fresh));
    DeleteEntryTreeIfThere(held.GameCars(), EntryName(folders.old));
    BuildFreshFolder(folders, car, held);
    ShowProgress(Progress::Step::DeletingOldCarFiles);
    SwapIn(folders, from, car, held);
    RecordAppliedCar(i, car);
    DeleteEntryTreeIfThere(held.GameCars(), EntryName(folders.old));
}

void CopyCarFiles(const HeldFolder& source, const HeldFolder& destination,
                  std::vector<std::string>& filesInDestination, const std::string& placeholder,
                  UnflushedFiles* unflushed) {
    HideNoticeWhenIdle hide;
    CopyHeldFolderFiles(
        source, destination, filesInDestination,
        [&](const std::string& file) { ShowProgress({Progress::Step::CopyingFile, file, placeholder}); }, unflushed);
}
