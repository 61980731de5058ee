#include "operations/CarStoreRemoval.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "database/CarDatabase.h"
#include "database/CarTableEdits.h"
#include "database/DataFolder.h"
#include "database/DatabaseFormat.h"
#include "operations/Journal.h"
#include "operations/Leftovers.h"
#include "platform/TextFile.h"

namespace {

std::string CarListText(const OneBasedTable<CarEntry>& cars) {
    std::string text;
    for (int k = 1; k <= cars.Count(); ++k) text += CarRecordText(cars(k));
    return text;
}

// Only a folder that Add Car made and that no other record names goes with the car.
bool FolderGoesWithCar(const std::string& folder, const OneBasedTable<CarEntry>& kept) {
    if (!IsStoreFolderName(folder)) return false;
    for (int k = 1; k <= kept.Count(); ++k)
        if (kept(k).DataFolder == folder) return false;
    return true;
}

using FileContents = std::vector<std::pair<std::string, std::string>>;

// The files already replaced get back what they held, and the journal goes;
// when that fails too, the journal stays and the next start finishes the
// removal instead.
void TakeBack(const FileContents& replacedBefore) {
    try {
        for (const auto& [name, content] : replacedBefore) ReplaceFileContent(gAppDir + name, content);
        ClearJournal(gAppDir);
    } catch (const std::exception&) {
    }
}

FileContents CurrentContents(const FileContents& files) {
    FileContents current;
    for (const auto& [name, content] : files) current.emplace_back(name, ReadWholeFile(gAppDir + name));
    return current;
}

// Each file of the change gets its new content; on a failure the ones already
// replaced get their `before` content back before the failure goes on.
void ReplaceFiles(const FileContents& files, const FileContents& before) {
    for (std::size_t at = 0; at < files.size(); ++at) {
        try {
            ReplaceFileContent(gAppDir + files[at].first, files[at].second);
        } catch (...) {
            TakeBack(FileContents(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(at)));
            throw;
        }
    }
}

}  // namespace

void RemoveAddonCar(int car) {
    OneBasedTable<CarEntry> cars = CarsWithout(gCars, car);
    OneBasedTable<PlaceholderEntry> chosen = RenumberedWithout(gPlaceholders, car);
    OneBasedTable<PlaceholderEntry> applied = RenumberedWithout(gAppliedPlaceholders, car);
    // The assignment file holds what the game holds: the applied cars.
    DatabaseCommit commit{{{kCarListFile, CarListText(cars)}, {kAssignmentFile, AssignmentFileText(applied)}}, {}};
    std::string folder = gCars(car).DataFolder;
    if (FolderGoesWithCar(folder, cars)) commit.removedStoreFolders.push_back(folder);

    FileContents before = CurrentContents(commit.files);
    WriteJournal(gAppDir, commit);
    ReplaceFiles(commit.files, before);
    gCars = cars;
    gPlaceholders = chosen;
    gAppliedPlaceholders = applied;
    // A folder that cannot go now is listed for the next starts, so the
    // journal can go: kept, the next change would write over it.
    std::optional<std::string> failure;
    for (const std::string& removed : commit.removedStoreFolders)
        if (auto left = DeleteOrLeaveForNextStart({Leftover::Place::Store, removed})) failure = left;
    ClearJournal(gAppDir);
    if (failure)
        throw std::runtime_error("Its folder in the car store could not be deleted:\r\n" + *failure +
                                 "\r\n\r\nVantrell deletes it when it next starts.");
}
