#pragma once
// Taking an add-on car out of the car database's tables: its record goes, and
// every car after it moves down one number, in the car list and in the
// placeholders alike. No window code here.
#include <string>

#include "database/CarEntries.h"

// Add-on cars are those with a car store folder of their own; stock cars share "blank".
bool IsAddonCar(const CarEntry& car);

// The first placeholder that holds `car` in the game or has it chosen for the
// next apply; empty when none does.
std::string PlaceholderUsingCar(int car, const OneBasedTable<PlaceholderEntry>& chosen,
                                const OneBasedTable<PlaceholderEntry>& applied);

// The car list without record `car`.
OneBasedTable<CarEntry> CarsWithout(const OneBasedTable<CarEntry>& cars, int car);
// The placeholders with the car numbers they would have once `car` is gone;
// none of them may use `car` itself.
OneBasedTable<PlaceholderEntry> RenumberedWithout(const OneBasedTable<PlaceholderEntry>& placeholders, int car);
