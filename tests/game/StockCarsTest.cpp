/*
 * Checks the built-in stock car table and the lookup by folder name. StockCarTable returns folder
 * names and display names as alternating entries in stored order. IsStockCar and StockCarName
 * match folder names without regard to case but do not trim them, and they give false and an empty
 * name for anything else.
 */
#include <gtest/gtest.h>

#include "game/StockCars.h"

namespace {

TEST(StockCarTable, HoldsTheTwentyFourPairsInStoredOrder) {
    std::vector<std::string> table = StockCarTable();
    // 48 entries are 24 pairs: each folder name sits at an even index, and its display name
    // follows it.
    ASSERT_EQ(table.size(), 48u);
    EXPECT_EQ(table[0], "911t");
    EXPECT_EQ(table[1], "Porsche 911 Turbo");
    EXPECT_EQ(table[46], "z8");
    EXPECT_EQ(table[47], "BMW Z8");  // no padding NULs or line end after the last name
}

// The name is empty when the folder is not a stock car.
struct LookupCase {
    const char* folder;
    bool stock;
    const char* name;
};

class StockCarLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(StockCarLookup, MatchesFolderNamesOnly) {
    const LookupCase& c = GetParam();
    // Each case checks that both lookups agree, for example "Z8" gives true and "BMW Z8".
    EXPECT_EQ(IsStockCar(c.folder), c.stock);
    EXPECT_EQ(StockCarName(c.folder), c.name);
}

INSTANTIATE_TEST_SUITE_P(Folders, StockCarLookup,
                         testing::Values(LookupCase{"z8", true, "BMW Z8"}, LookupCase{"Z8", true, "BMW Z8"},
                                         LookupCase{"F1", true, "Mclaren F1"},
                                         LookupCase{"f1lm", true, "Mclaren F1 LM"},
                                         LookupCase{"BMW Z8", false, ""},  // display names never match
                                         LookupCase{" z8", false, ""},     // not trimmed
                                         LookupCase{"traffic", false, ""}, LookupCase{"", false, ""}));

}  // namespace
