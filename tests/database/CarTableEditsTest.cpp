/*
 * Tests the table helpers behind removing a car, which need no disk. One decides from a car's data
 * folder whether it is an add-on, and one finds the placeholder that holds or is chosen to hold a
 * car. Others drop a car from the car table and renumber the placeholder assignments after it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "database/CarTableEdits.h"

namespace {

// Entries are added in list order, so entry k of the list becomes entry k of the table.
OneBasedTable<PlaceholderEntry> Placeholders(std::initializer_list<PlaceholderEntry> entries) {
    OneBasedTable<PlaceholderEntry> table;
    for (const PlaceholderEntry& entry : entries) table.Add(entry);
    return table;
}

TEST(CarRemoval, OnlyCarsWithAStoreFolderOfTheirOwnAreAddOns) {
    EXPECT_FALSE(IsAddonCar({"Ferrari F50", "EA", "f50", "blank"}));
    EXPECT_TRUE(IsAddonCar({"Falcon", "Ann", "f50", "car01234"}));
    // Add-on status follows the data folder alone: an own store folder makes an add-on even with
    // the stock author.
    EXPECT_TRUE(IsAddonCar({"Falcon", "EA", "f50", "car01234"})) << "the author does not make a stock car";
}

// A car chosen for the next apply counts as much as one in the game.
TEST(CarRemoval, APlaceholderUsesACarItHoldsOrIsToHold) {
    auto applied = Placeholders({{"911t", 1}, {"f50", 4}, {"xkr", 3}});
    auto chosen = Placeholders({{"911t", 5}, {"f50", 4}, {"xkr", 3}});
    // Car 5 is chosen for 911t while the applied table still holds car 1 there, so both 5 and 1
    // report 911t. Car 6 is used by no placeholder and gives an empty name.
    EXPECT_EQ(PlaceholderUsingCar(4, chosen, applied), "f50");
    EXPECT_EQ(PlaceholderUsingCar(5, chosen, applied), "911t");
    EXPECT_EQ(PlaceholderUsingCar(1, chosen, applied), "911t");
    EXPECT_EQ(PlaceholderUsingCar(6, chosen, applied), "");
}

TEST(CarRemoval, LaterCarsMoveDownOneNumber) {
    OneBasedTable<CarEntry> cars;
    for (const char* name : {"a", "b", "c", "d"}) cars.Add({name, "", "f50", name});
    OneBasedTable<CarEntry> kept = CarsWithout(cars, 2);
    ASSERT_EQ(kept.Count(), 3);
    EXPECT_EQ(kept(1).Name, "a");
    EXPECT_EQ(kept(2).Name, "c");
    EXPECT_EQ(kept(3).Name, "d");

    // Removing car 2 moves assignment 3 to 2 and 4 to 3, and leaves 1 as it is. Removing car 4,
    // held by no placeholder, changes nothing.
    auto renumbered = RenumberedWithout(Placeholders({{"911t", 1}, {"f50", 3}, {"xkr", 4}}), 2);
    EXPECT_EQ(renumbered, Placeholders({{"911t", 1}, {"f50", 2}, {"xkr", 3}}));
    EXPECT_EQ(RenumberedWithout(Placeholders({{"911t", 1}}), 4), Placeholders({{"911t", 1}})) << "the last car";
}

}  // namespace
