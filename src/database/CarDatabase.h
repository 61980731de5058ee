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
// True when some placeholder's chosen car differs from the applied one.
bool HasPendingChanges();
// The number of the first placeholder in gPlaceholders with this folder; 0 when none has it.
int PlaceholderIndex(const std::string& folder);
