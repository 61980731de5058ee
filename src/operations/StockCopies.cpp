#include "operations/StockCopies.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "database/CarDatabase.h"
#include "database/DataFolder.h"
#include "game/GameInstall.h"
#include "operations/Front.h"
#include "operations/GameCd.h"
#include "platform/DiskFlush.h"
#include "platform/FileOps.h"
#include "platform/Listing.h"
#include "platform/Text.h"

namespace {

constexpr char kBuildingSuffix[] = ".vantrell-new";
constexpr char kReplacedSuffix[] = ".vantrell-old";

void ShowKeeping(std::size_t car, std::size_t count) {
    ShowProgress({Progress::Step::KeepingStockCar, {}, {}, static_cast<int>(car), static_cast<int>(count)});
}

// Copies the folder's files and flushes them: what a rename then names is on the disk.
void CopyStockFolder(const std::string& from, const std::string& to) {
    // A folder that is gone would read as empty: a copy without the car's files.
    if (!FolderExists(from))
        throw std::runtime_error("The stock car's folder \"" + from +
                                 "\" is missing, so Vantrell cannot keep a copy of it. The game was not changed.");
    CreateFolder(to);
    UnflushedFiles copies;
    CopyFolderFiles(from, to, nullptr, &copies);
    copies.FlushAll();
}

// One placeholder's copy, built beside its place and then named.
void AddKeptCopy(const std::string& placeholder) {
    std::string copy = KeptCarFolder(placeholder), building = copy + kBuildingSuffix;
    DeleteFolderTreeIfThere(building);
    TempPath unfinished(building, TempPath::Kind::Folder);
    CopyStockFolder(CdCarFolder(placeholder), building);
    RenameFolder(building, copy);
    unfinished.Keep();
}

// A refresh cut short between its two renames left the old copy aside: it is
// whole, so it goes back. Anything else of ours in the kept copy is unfinished.
void TidyKeptCopy() {
    DeleteFolderTreeIfThere(KeptCopyFolder() + kBuildingSuffix);
    if (!FolderExists(KeptCopyFolder())) return;
    std::string base = KeptCopyFolder() + "\\";
    for (const ListedEntry& entry : ListEntries(base + "*.vantrell-*", Listing::Everything)) {
        if (!entry.IsFolder()) continue;
        std::string path = base + entry.name;
        if (HasSuffix(entry.name, kReplacedSuffix)) {
            std::string copy = path.substr(0, path.size() - std::string(kReplacedSuffix).size());
            if (!FolderExists(copy)) {
                RenameFolder(path, copy);
                continue;
            }
        }
        if (HasSuffix(entry.name, kReplacedSuffix) || HasSuffix(entry.name, kBuildingSuffix)) DeleteFolderTree(path);
    }
}

std::vector<std::string> PlaceholderFolders() {
    std::vector<std::string> folders;
    for (int i = 1; i <= gAppliedPlaceholders.Count(); ++i) folders.push_back(gAppliedPlaceholders(i).Folder);
    return folders;
}

// Copies from the CD, which is looked for only now: every copy but these is there.
void CopyFromCd(const std::vector<std::string>& missing) {
    if (!GameCdPresent()) EnsureGameCd();
    if (!FolderExists(KeptCopyFolder())) {
        MakeKeptCopy(CdCarFolder, PlaceholderFolders());
        return;
    }
    for (std::size_t k = 0; k < missing.size(); ++k) {
        ShowKeeping(k + 1, missing.size());
        AddKeptCopy(missing[k]);
    }
    TheFront().HideWhenIdle();
}

}  // namespace

void MakeKeptCopy(const StockSource& source, const std::vector<std::string>& folders) {
    std::string building = KeptCopyFolder() + kBuildingSuffix;
    DeleteFolderTreeIfThere(building);
    CreateFolder(building);
    TempPath unfinished(building, TempPath::Kind::Folder);
    for (std::size_t k = 0; k < folders.size(); ++k) {
        ShowKeeping(k + 1, folders.size());
        CopyStockFolder(source(folders[k]), building + "\\" + folders[k]);
    }
    RenameFolder(building, KeptCopyFolder());
    unfinished.Keep();
    TheFront().HideWhenIdle();
}

void KeepStockCopies() {
    TidyKeptCopy();
    std::vector<std::string> missing;
    for (const std::string& folder : PlaceholderFolders())
        if (!FolderExists(KeptCarFolder(folder))) missing.push_back(folder);
    if (!missing.empty()) CopyFromCd(missing);
}

std::string StockFilesOf(const std::string& placeholder) {
    std::string copy = KeptCarFolder(placeholder);
    if (!FolderExists(copy)) {
        TidyKeptCopy();
        if (!FolderExists(copy)) CopyFromCd({placeholder});
    }
    return copy;
}

void RefreshKeptCopy(const std::string& placeholder) {
    TidyKeptCopy();
    std::string copy = KeptCarFolder(placeholder), building = copy + kBuildingSuffix,
                replaced = copy + kReplacedSuffix;
    {
        TempPath unfinished(building, TempPath::Kind::Folder);
        ShowKeeping(1, 1);
        CopyStockFolder(CdCarFolder(placeholder), building);
        if (FolderExists(copy)) RenameFolder(copy, replaced);
        RenameFolder(building, copy);
        unfinished.Keep();
    }
    DeleteFolderTreeIfThere(replaced);
    TheFront().HideWhenIdle();
}
