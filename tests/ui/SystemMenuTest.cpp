/*
 * Tests AddSystemMenuEntries taking only the window: the window's own system-menu items stay first
 * and unchanged, followed by a separator, Remove Add-on Cars with identifier 1010, Check Car
 * Folders with 1020, a second separator and About with 1000.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/FakeHost.h"
#include "ui/AboutDriver.h"
#include "ui/SystemMenu.h"

namespace {

struct MenuItem {
    UINT type;
    UINT id;
    std::string text;
    bool operator==(const MenuItem&) const = default;
};

// Items are read by position, keeping only the separator bit of the type, so whole menus compare
// as vectors.
std::vector<MenuItem> ItemsOf(HMENU menu) {
    std::vector<MenuItem> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[256] = "";
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof text;
        GetMenuItemInfoA(menu, i, TRUE, &info);
        items.push_back({info.fType & MFT_SEPARATOR, info.wID, text});
    }
    return items;
}

TEST(SystemMenu, TheSystemMenuEndsWithRemoveCarsAndCheckCarFoldersThenAboutEachAfterASeparator) {
    FakeHost host;
    TestWindow window;
    std::vector<MenuItem> before = ItemsOf(GetSystemMenu(window.get(), FALSE));
    ASSERT_FALSE(before.empty());
    AddSystemMenuEntries(window.get());
    std::vector<MenuItem> after = ItemsOf(GetSystemMenu(window.get(), FALSE));
    // The five items added: two separators and three commands.
    ASSERT_EQ(after.size(), before.size() + 5);
    EXPECT_EQ(std::vector<MenuItem>(after.begin(), after.begin() + before.size()), before);
    // The window's own entries, Close among them (Wine adds one of its own after Close), stay first.
    EXPECT_TRUE(std::any_of(before.begin(), before.end(), [](const MenuItem& item) { return item.id == SC_CLOSE; }));
    EXPECT_EQ(after[before.size()].type, static_cast<UINT>(MFT_SEPARATOR));
    EXPECT_EQ(after[before.size() + 1], (MenuItem{0, 1010, "&Remove Add-on Cars..."}));
    EXPECT_EQ(after[before.size() + 2], (MenuItem{0, 1020, "&Check Car Folders..."}));
    EXPECT_EQ(after[before.size() + 3].type, static_cast<UINT>(MFT_SEPARATOR));
    EXPECT_EQ(after.back(), (MenuItem{0, 1000, "&About..."}));
}

}  // namespace
