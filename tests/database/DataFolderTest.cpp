/*
 * Checks that store folder names are "car" followed by exactly five zero-padded digits, and that
 * the name check accepts only that lower-case shape, with no sign, space, letter or extra digit.
 */
#include <gtest/gtest.h>

#include "database/DataFolder.h"

namespace {

TEST(StoreFolderName, IsCarAndFiveDigits) {
    EXPECT_EQ(StoreFolderName(0), "car00000");
    EXPECT_EQ(StoreFolderName(4711), "car04711");
    EXPECT_EQ(StoreFolderName(99999), "car99999");
}

TEST(IsStoreFolderName, AcceptsOnlyWhatAddCarMakes) {
    for (const char* name : {"car00000", "car04711", "car99999"}) EXPECT_TRUE(IsStoreFolderName(name)) << name;
    for (const char* name : {"", "blank", "car0471", "car047111", "Car04711", "car0471a", "car-4711", "car 4711"})
        EXPECT_FALSE(IsStoreFolderName(name)) << name;
}

}  // namespace
