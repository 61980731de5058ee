/*
 * Runs the whole start-up through Main in four situations. It checks that exactly one About box
 * appears only when start-up reconfigures, and that the main window owns it. The fixture lays out
 * a game folder and a CD folder, registers both, and starts a 10 ms thread timer. Whichever
 * message loop start-up is running dispatches the timer, which counts the box and dismisses it so
 * Main can return. TearDown stops the timer and closes the windows left behind, so the next case
 * starts with none.
 */
#include <gtest/gtest.h>

#include "startup/frmStatus.h"
#include "startup/mMain.h"
#include "support/FakeHost.h"
#include "support/RegistrySandbox.h"
#include "support/TempFolder.h"
#include "ui/frmMain.h"

namespace {

// Counts every About box that start-up shows and closes it with a click on its
// background, from a thread timer that fires inside the box's own event loop.
int gAboutBoxesShown = 0;
HWND gAboutOwner = nullptr;

// Ticks before the box exists, or while it is hidden, do nothing. The box is found by its title
// alone.
void CALLBACK CloseAboutBox(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = FindWindowA(nullptr, "About...");
    if (!box || !IsWindowVisible(box)) return;
    ++gAboutBoxesShown;
    gAboutOwner = GetWindow(box, GW_OWNER);
    // Point (2,2) is just inside the box's top-left corner.
    PostMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    PostMessageA(box, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

struct StartupCase {
    const char* name;
    bool databaseComplete;
    bool carStore;
    const char* arguments;
    bool aboutShown;
};

class AboutAtStartupTest : public testing::TestWithParam<StartupCase> {
protected:
    void SetUp() override {
        WriteFile(game / "NFSHP2.exe", "game");
        WriteFile(cd / "NFSHP2.exe", "game");
        WriteFile(cd / "Cars\\f50\\car.ini", "stock");
        WriteFile(cd / "Cars\\xkr\\car.ini", "stock");
        registry.SetGame(game.Path(), cd.Path());
        // A timer with no window runs its callback through DispatchMessage in any loop on this
        // thread, including modal ones.
        timer = SetTimer(nullptr, 0, 10, CloseAboutBox);
    }
    void TearDown() override {
        KillTimer(nullptr, timer);
        EndStartup();
    }
    // Closes what a start-up left open, as the end of the program would.
    void EndStartup() {
        if (MainWindowHandle()) DestroyWindow(MainWindowHandle());
        DestroyStatusWindow();
        MSG msg;
        // A WM_QUIT left in the queue would end the next message loop on this thread at once.
        PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }

    FakeHost host;
    RegistrySandbox registry;
    TempFolder game, cd, app;
    UINT_PTR timer = 0;
};

TEST_P(AboutAtStartupTest, FollowsOnlyAReconfiguration) {
    const StartupCase& c = GetParam();
    if (c.databaseComplete) {
        // The preparatory run shows its own About box, so the counters are reset after it.
        Main(app.Path(), "");  // a first run lays out the database
        EndStartup();
    }
    // Deleting only the car store, with the database files in place, separates the two triggers.
    if (!c.carStore) RemoveTree(app / "cardata");
    gAboutBoxesShown = 0;
    gAboutOwner = nullptr;

    Main(app.Path(), c.arguments);

    EXPECT_EQ(gAboutBoxesShown, c.aboutShown ? 1 : 0);
    if (c.aboutShown) {
        EXPECT_EQ(gAboutOwner, MainWindowHandle());
    }
    // Every case must end with a car store, including the one where only the store was missing.
    EXPECT_TRUE(Exists(app / "cardata"));
    // No case may ask the user anything through the host.
    EXPECT_TRUE(host.asked.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AboutAtStartupTest,
    testing::Values(StartupCase{"FirstRun", false, false, "", true},
                    StartupCase{"Config", true, true, "-config", true},
                    StartupCase{"OnlyTheCarStoreMissing", true, false, "", false},
                    StartupCase{"Settled", true, true, "", false}),
    [](const testing::TestParamInfo<StartupCase>& info) { return std::string(info.param.name); });

}  // namespace
