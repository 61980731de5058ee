#include "operations/CarStoreRemoval.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "database/CarDatabase.h"
#include "database/CarTableEdits.h"
#include "database/DataFolder.h"
#include "database/DatabaseFormat.h"
#include "operations/DatabaseChange.h"
#include "operations/Journal.h"
#include "operations/Leftovers.h"
#include "operations/Recovery.h"

namespace {

// Only a folder that Add Car made and that no other record names goes with the car.
bool FolderGoesWithCar(const std::string& folder, const OneBasedTable<CarEntry>& kept) {
    if (!IsStoreFolderName(folder)) return false;
    for (int k = 1; k <= kept.Count(); ++k)
        if (kept(k).DataFolder == folder) return false;
    return true;
}

}  // namespace

void RemoveAddonCar(int car) {
    FinishInterruptedWork();
    OneBasedTable<CarEntry> cars = CarsWithout(gCars, car);
    OneBasedTable<PlaceholderEntry> chosen = RenumberedWithout(gPlaceholders, car);
    OneBasedTable<PlaceholderEntry> applied = RenumberedWithout(gAppliedPlaceholders, car);
    // The assignment file holds what the game holds: the applied cars. It goes
    // first: renumbering only lowers numbers, so it loads with either car list.
    DatabaseCommit commit{{{kAssignmentFile, AssignmentFileText(applied)}, {kCarListFile, CarListText(cars)}}, {}};
    std::string folder = gCars(car).DataFolder;
    if (FolderGoesWithCar(folder, cars)) commit.removedStoreFolders.push_back(folder);

    WriteDatabaseChange(commit);
    UseTables(std::move(cars), std::move(chosen), std::move(applied));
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
