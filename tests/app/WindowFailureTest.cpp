/*
 * Checks that start-up ends with a single "Error" message box and no window handles left behind
 * when one window cannot be made. SetUp gives the registry sandbox a game folder and a CD folder,
 * and the test runs once for each name passed to WindowRefusal.
 */
#include <gmock/gmock.h>

#include "app/mMain.h"
#include "support/EndStartup.h"
#include "support/FakeHost.h"
#include "support/RegistrySandbox.h"
#include "support/TempFolder.h"
#include "support/WindowRefusal.h"
#include "ui/frmMain.h"
#include "ui/frmStatus.h"

using testing::HasSubstr;

namespace {

// A start-up that meets a window the system will not make ends with its
// "Error" box, instead of leaving an invisible process behind.
class StartupWindowFailureTest : public testing::TestWithParam<const char*> {
protected:
    // Both folders hold NFSHP2.exe, and the CD folder also holds a stock car.ini, before the
    // registry sandbox is pointed at them.
    void SetUp() override {
        WriteFile(game / "NFSHP2.exe", "game");
        WriteFile(cd / "NFSHP2.exe", "game");
        WriteFile(cd / "Cars\\f50\\car.ini", "stock");
        registry.SetGame(game.Path(), cd.Path());
    }
    // TearDown calls EndStartup after every test, including tests whose checks failed.
    void TearDown() override { EndStartup(); }

    FakeHost host;
    RegistrySandbox registry;
    TempFolder game, cd, app;
};

TEST_P(StartupWindowFailureTest, EndsWithTheErrorBox) {
    // GetParam is one of the two names listed in INSTANTIATE_TEST_SUITE_P, and `refused` counts
    // how often the refusal was used.
    WindowRefusal refusal(GetParam());
    // Main ends by throwing ProgramEnded, and the test requires that throw.
    EXPECT_THROW(Main(app.Path(), ""), ProgramEnded);
    EXPECT_GE(refusal.refused, 1);
    // ASSERT stops the test before `asked[0]` is read when the count of boxes is not exactly one.
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].title, "Error");
    EXPECT_EQ(host.asked[0].style, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_THAT(host.asked[0].text, HasSubstr("Could not create the window"));
    // The ending must be reported to the host exactly once.
    EXPECT_EQ(host.endings, 1);
    // Neither window handle may still be set after the failure.
    EXPECT_EQ(MainWindowHandle(), nullptr);
    EXPECT_EQ(StatusWindowHandle(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Windows, StartupWindowFailureTest, testing::Values("VantrellStatus", "VantrellMain"));

}  // namespace
