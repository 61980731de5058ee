#include "database/CarDatabase.h"

#include <windows.h>

#include <utility>

#include "database/DataFolder.h"
#include "database/DatabaseFormat.h"
#include "game/GameInstall.h"
#include "game/StockCars.h"
#include "platform/FileOps.h"
#include "platform/Listing.h"
#include "platform/Text.h"
#include "platform/TextFile.h"

OneBasedTable<PlaceholderEntry> gPlaceholders;
OneBasedTable<PlaceholderEntry> gAppliedPlaceholders;
OneBasedTable<CarEntry> gCars;

namespace {

// A CD entry counts only when some attribute is set: every folder, and files
// marked read-only or archive (hidden and system ones are never listed).
constexpr unsigned long kCountedAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                             FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY |
                                             FILE_ATTRIBUTE_ARCHIVE;

bool IsPlaceholderOnCd(const ListedEntry& entry) {
    return !entry.IsDotEntry() && (entry.attributes & kCountedAttributes) &&
           IsStockCar(entry.name);
}

}  // namespace

std::vector<std::string> StockCarFoldersIn(const std::string& carsFolder) {
    std::vector<std::string> folders;
    for (const ListedEntry& entry : ListEntries(carsFolder + "\\*.*", Listing::WithFolders))
        if (IsPlaceholderOnCd(entry)) folders.push_back(AsciiLower(entry.name));
    return folders;
}

namespace {

// Listed once, so the three files always describe the same folders.
std::vector<std::string> PlaceholderFolders(const std::string& carsFolder) {
    std::vector<std::string> folders = StockCarFoldersIn(carsFolder);
    // Writing a database without placeholders would only replace a working one with a useless one.
    if (folders.empty())
        throw std::runtime_error("The car database cannot be generated: the stock cars' folder \"" + carsFolder +
                                 "\" holds no stock car folder. Please check that the NFS Hot Pursuit 2 CD is in the "
                                 "drive.");
    return folders;
}

// Made whole under another name and then named: an existing store is never
// touched, so a start cut short between making "cardata" and its "blank"
// would leave the stock cars' folder missing for good.
void CreateCarStore() {
    if (!NothingAt(CarStoreFolder())) return;
    std::string building = CarStoreFolder() + ".vantrell-new";
    DeleteFolderTreeIfThere(building);
    CreateFolder(building);
    CreateFolder(building + "\\" + kStockDataFolder);
    RenameFolder(building, CarStoreFolder());
}

OneBasedTable<CarEntry> ReadCarList() {
    std::string path = gAppDir + kCarListFile;
    return ParseCarList(ReadWholeFile(path), path);
}

}  // namespace

void ReplaceEachFile(const DatabaseFiles& files) {
    for (const auto& [name, content] : files) ReplaceFileContent(gAppDir + name, content);
}

void GenerateCarDatabase(const std::string& stockCarsFolder, const DatabaseFilesWriter& write) {
    CreateCarStore();
    std::vector<std::string> folders = PlaceholderFolders(stockCarsFolder);
    std::string carList;
    OneBasedTable<PlaceholderEntry> assignment;
    for (std::size_t k = 1; k <= folders.size(); ++k) {
        const std::string& folder = folders[k - 1];
        carList += CarRecordText({StockCarName(folder), "EA", folder, kStockDataFolder});
        assignment.Add({folder, static_cast<short>(k)});
    }
    write({{kPlaceholderListFile, PlaceholderListText(folders)},
           {kCarListFile, carList},
           {kAssignmentFile, AssignmentFileText(assignment)}});
}

void LoadCarDatabase() {
    OneBasedTable<CarEntry> cars = ReadCarList();
    std::string listPath = gAppDir + kPlaceholderListFile, assignmentPath = gAppDir + kAssignmentFile;
    OneBasedTable<PlaceholderEntry> placeholders = ParsePlaceholders(
        ReadWholeFile(listPath), listPath, ReadWholeFile(assignmentPath), assignmentPath, cars.Count());
    // The tables change only once everything has been read and checked.
    gCars = std::move(cars);
    gPlaceholders = placeholders;
    gAppliedPlaceholders = std::move(placeholders);
}

void LoadCarList() { gCars = ReadCarList(); }

void UseTables(OneBasedTable<CarEntry> cars, OneBasedTable<PlaceholderEntry> chosen,
               OneBasedTable<PlaceholderEntry> applied) {
    gCars = std::move(cars);
    gPlaceholders = std::move(chosen);
    gAppliedPlaceholders = std::move(applied);
}

bool ChooseCar(int placeholder, short car) {
    if (gPlaceholders(placeholder).CarIndex == car) return false;
    gPlaceholders(placeholder).CarIndex = car;
    return true;
}

void RecordAppliedCar(int placeholder, short car) {
    OneBasedTable<PlaceholderEntry> applied = gAppliedPlaceholders;
    applied(placeholder).CarIndex = car;
    ReplaceFileContent(gAppDir + kAssignmentFile, AssignmentFileText(applied));
    gAppliedPlaceholders = std::move(applied);
}

AppliedCarUnknown::AppliedCarUnknown(int placeholder)
    : placeholder_(placeholder), recorded_(gAppliedPlaceholders(placeholder).CarIndex) {
    gAppliedPlaceholders(placeholder).CarIndex = 0;
}

AppliedCarUnknown::~AppliedCarUnknown() {
    if (!known_) gAppliedPlaceholders(placeholder_).CarIndex = recorded_;
}

bool HasPendingChanges() {
    for (int i = 1; i <= gPlaceholders.Count(); ++i)
        if (gPlaceholders(i).CarIndex != gAppliedPlaceholders(i).CarIndex) return true;
    return false;
}

int PlaceholderIndex(const std::string& folder) {
    for (int i = 1; i <= gPlaceholders.Count(); ++i)
        if (gPlaceholders(i).Folder == folder) return i;
    return 0;
}

