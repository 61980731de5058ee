#pragma once
// The car database: which placeholders the game has, which cars are known and
// which car each placeholder holds.
#include "database/CarEntries.h"

extern OneBasedTable<PlaceholderEntry> gPlaceholders;
extern OneBasedTable<PlaceholderEntry> gAppliedPlaceholders;
extern OneBasedTable<CarEntry> gCars;

// Writes the three database files afresh from the game CD's stock car folders,
// every placeholder holding its own stock car; creates "cardata" and
// "cardata\blank" when no "cardata" exists.
void GenerateCarDatabase();
// Fills gPlaceholders, gCars and gAppliedPlaceholders from the files; throws
// DatabaseError (and leaves the tables as they were) when they are damaged.
void LoadCarDatabase();
// Fills gCars afresh from the car list file; throws DatabaseError likewise.
void LoadCarList();
// True when some placeholder's chosen car differs from the applied one.
bool HasPendingChanges();
// The number of the first placeholder in gPlaceholders with this folder; 0 when none has it.
int PlaceholderIndex(const std::string& folder);

// Start-up's database stage: generate when asked, then load.
void RunDatabaseStage(bool generate);
