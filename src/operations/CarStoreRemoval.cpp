#include "operations/CarStoreRemoval.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "database/CarDatabase.h"
#include "database/CarTableEdits.h"
#include "database/DatabaseFormat.h"
#include "game/GameInstall.h"
#include "operations/DatabaseChange.h"
#include "operations/Journal.h"
#include "platform/FileOps.h"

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
    OneBasedTable<CarEntry> cars = CarsWithout(gCars, car);
    OneBasedTable<PlaceholderEntry> chosen = RenumberedWithout(gPlaceholders, car);
    OneBasedTable<PlaceholderEntry> applied = RenumberedWithout(gAppliedPlaceholders, car);
    // The assignment file holds what the game holds: the applied cars. It goes
    // first: renumbering only lowers numbers, so it loads with either car list.
    DatabaseCommit commit{{{kAssignmentFile, AssignmentFileText(applied)}, {kCarListFile, CarListText(cars)}}, {}};
    std::string folder = gCars(car).DataFolder;
    if (FolderGoesWithCar(folder, cars)) commit.removedStoreFolders.push_back(folder);

    WriteDatabaseChange(commit);
    gCars = cars;
    gPlaceholders = chosen;
    gAppliedPlaceholders = applied;
    for (const std::string& removed : commit.removedStoreFolders) {
        try {
            DeleteFolderTreeIfThere(CarDataFolder(removed));
        } catch (const std::exception& failure) {
            throw std::runtime_error(std::string("The car is off the car list, but its folder could not be "
                                                 "deleted:\r\n") +
                                     failure.what() + "\r\n\r\nVantrell deletes it when it next starts.");
        }
    }
    ClearJournal(gAppDir);
}
