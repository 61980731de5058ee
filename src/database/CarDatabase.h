#pragma once
// The car database: which placeholders the game has, which cars are known and
// which car each placeholder holds.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "database/CarEntries.h"

extern OneBasedTable<PlaceholderEntry> gPlaceholders;
extern OneBasedTable<PlaceholderEntry> gAppliedPlaceholders;
extern OneBasedTable<CarEntry> gCars;

// Database files that change together, each with its new whole content: file name, content.
using DatabaseFiles = std::vector<std::pair<std::string, std::string>>;
// Writes database files that change together.
using DatabaseFilesWriter = std::function<void(const DatabaseFiles&)>;
// Replaces each file's content in turn (ReplaceFileContent): a crash between
// two leaves them apart.
void ReplaceEachFile(const DatabaseFiles& files);

// The stock car folders of a folder of car folders (the CD's "Cars", the
// game's "cars", the kept copy), lower case, in listing order.
std::vector<std::string> StockCarFoldersIn(const std::string& carsFolder);
// Writes the three database files afresh from the stock car folders in
// `stockCarsFolder`, every placeholder holding its own stock car, through
// `write`; creates "cardata" and "cardata\blank" when no "cardata" exists.
void GenerateCarDatabase(const std::string& stockCarsFolder, const DatabaseFilesWriter& write = ReplaceEachFile);
// Fills gPlaceholders, gCars and gAppliedPlaceholders from the files; throws
// DatabaseError (and leaves the tables as they were) when they are damaged.
void LoadCarDatabase();
// Fills gCars afresh from the car list file; throws DatabaseError likewise.
void LoadCarList();
// The tables as a change that was written to disk left them.
void UseTables(OneBasedTable<CarEntry> cars, OneBasedTable<PlaceholderEntry> chosen,
               OneBasedTable<PlaceholderEntry> applied);
// The player chose `car` for the placeholder, to be applied; false when it already was.
bool ChooseCar(int placeholder, short car);
// The placeholder's game folder holds `car` now: the assignment file says so
// first (written whole, in one step), then the table. The one writer of the
// assignment file after generation and removal. Throws SystemError naming the file.
void RecordAppliedCar(int placeholder, short car);
// While a rebuild that start-up finishes runs, what the placeholder's folder
// holds is not known, so a rebuild planned meanwhile starts from nothing; if
// the rebuild fails (no RecordAppliedCar came), the record is as the file on
// disk still has it, so a retry plans the same.
class AppliedCarUnknown {
public:
    explicit AppliedCarUnknown(int placeholder);
    ~AppliedCarUnknown();
    AppliedCarUnknown(const AppliedCarUnknown&) = delete;
    AppliedCarUnknown& operator=(const AppliedCarUnknown&) = delete;
    // The rebuild recorded what the folder holds now.
    void Known() { known_ = true; }

private:
    int placeholder_;
    short recorded_;
    bool known_ = false;
};
// True when some placeholder's chosen car differs from the applied one.
bool HasPendingChanges();
// The number of the first placeholder in gPlaceholders with this folder; 0 when none has it.
int PlaceholderIndex(const std::string& folder);
