/*
 * Computes new tables without changing the ones passed in. CarsWithout drops car k, and
 * RenumberedWithout lowers every index above k by one, so placeholders holding a later car still
 * name it.
 */
#include "database/CarTableEdits.h"

#include "database/DataFolder.h"

bool IsAddonCar(const CarEntry& car) { return car.DataFolder != kStockDataFolder; }

std::string PlaceholderUsingCar(int car, const OneBasedTable<PlaceholderEntry>& chosen,
                                const OneBasedTable<PlaceholderEntry>& applied) {
    // The chosen table is searched before the applied one; an empty folder name means no
    // placeholder uses the car.
    for (const auto* table : {&chosen, &applied})
        for (int i = 1; i <= table->Count(); ++i)
            if ((*table)(i).CarIndex == car) return (*table)(i).Folder;
    return {};
}

OneBasedTable<CarEntry> CarsWithout(const OneBasedTable<CarEntry>& cars, int car) {
    OneBasedTable<CarEntry> kept;
    for (int k = 1; k <= cars.Count(); ++k)
        if (k != car) kept.Add(cars(k));
    return kept;
}

OneBasedTable<PlaceholderEntry> RenumberedWithout(const OneBasedTable<PlaceholderEntry>& placeholders, int car) {
    OneBasedTable<PlaceholderEntry> renumbered;
    for (int i = 1; i <= placeholders.Count(); ++i) {
        PlaceholderEntry entry = placeholders(i);
        // When car 3 is removed, 5 becomes 4, 2 stays 2, and 3 itself stays 3.
        if (entry.CarIndex > car) --entry.CarIndex;
        renumbered.Add(entry);
    }
    return renumbered;
}
