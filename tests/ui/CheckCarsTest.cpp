#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "database/CarDatabase.h"
#include "platform/Errors.h"
#include "support/DialogScript.h"
#include "support/EndStartup.h"
#include "support/FakeHost.h"
#include "support/LockedFile.h"
#include "support/Pointer.h"
#include "support/SampleGame.h"
#include "support/StatusNotices.h"
#include "support/Texts.h"
#include "ui/frmCheckCars.h"
#include "ui/frmMain.h"
#include "ui/frmStatus.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

namespace {

struct Row {
    std::string placeholder, car, what;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << row.placeholder << " | " << row.car << " | " << row.what;
}

// What the dialog shows once its check is over, as a user reads it.
struct Seen {
    std::string caption, summary, repair, close;
    std::vector<Row> rows;
    bool repairEnabled = false;
    HWND owner = nullptr;
    bool mainEnabled = true;
    int summaryInk = 0, firstRowInk = 0;
};

// The summary's and the first row's text as the screen shows them.
void ReadPainted(HWND dialog, Seen& seen) {
    SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    HWND summary = GetDlgItem(dialog, kCheckCarsSummary);
    RECT box;
    GetClientRect(summary, &box);
    seen.summaryInk = InkPixels(summary, box, GetSysColor(COLOR_BTNFACE));
    HWND list = GetDlgItem(dialog, kCheckCarsList);
    RECT row{LVIR_LABEL, 0, 0, 0};
    if (SendMessageA(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row))) {
        // Unselected, the row is drawn over the list's own background.
        seen.firstRowInk = InkPixels(list, row, static_cast<COLORREF>(SendMessageA(list, LVM_GETBKCOLOR, 0, 0)));
    }
}

Seen Look(HWND dialog) {
    Seen seen;
    seen.caption = TextOf(dialog);
    seen.summary = TextOf(GetDlgItem(dialog, kCheckCarsSummary));
    seen.repair = TextOf(GetDlgItem(dialog, kCmdRepair));
    seen.close = TextOf(GetDlgItem(dialog, kCmdCheckClose));
    seen.rows = ThreeColumnRows<Row>(GetDlgItem(dialog, kCheckCarsList));
    seen.repairEnabled = IsWindowEnabled(GetDlgItem(dialog, kCmdRepair));
    seen.owner = GetWindow(dialog, GW_OWNER);
    seen.mainEnabled = IsWindowEnabled(MainWindowHandle());
    ReadPainted(dialog, seen);
    return seen;
}

// The sample game with its database on disk and the main window on screen.
// Window events run between the check's reads only where a test lets them,
// so each scripted step sees the dialog once its check is over.
class CheckCarsTest : public testing::Test {
protected:
    void SetUp() override {
        host.pumpRealEvents = false;
        sample.WriteDatabase();
        RunWindowStage(96);
    }
    void TearDown() override { EndStartup(); }
    void OpenFromSystemMenu() { SendMessageA(MainWindowHandle(), WM_SYSCOMMAND, 1020, 0); }

    SampleGame sample;
    FakeHost host;
};

TEST_F(CheckCarsTest, TheSystemMenuEntryOpensTheDialogWhichSaysWhenEveryFolderHolds) {
    NoticeRecorder recorder;
    Seen seen;
    DialogScript script(kCheckCarsClassName, {[&](HWND dialog) {
        seen = Look(dialog);
        ClickButton(dialog, kCmdCheckClose);
    }});
    OpenFromSystemMenu();

    EXPECT_FALSE(script.leftOpen);
    EXPECT_EQ(seen.caption, "Check Car Folders");
    EXPECT_EQ(seen.summary, "All 3 car folders hold what Vantrell recorded.");
    EXPECT_GT(seen.summaryInk, 0) << "the summary is painted";
    EXPECT_THAT(seen.rows, IsEmpty());
    EXPECT_FALSE(seen.repairEnabled);
    EXPECT_EQ(seen.repair, "&Repair");
    EXPECT_EQ(seen.close, "&Close");
    EXPECT_EQ(seen.owner, MainWindowHandle());
    EXPECT_FALSE(seen.mainEnabled);
    EXPECT_TRUE(IsWindowEnabled(MainWindowHandle()));
    EXPECT_THAT(recorder.texts, testing::IsSupersetOf({"Checking car folder 1 of 3...", "Checking car folder 2 of 3...",
                                                       "Checking car folder 3 of 3..."}));
    EXPECT_EQ(ShownNotice(), "");
    EXPECT_THAT(host.asked, IsEmpty());
}

// What a rebuild leaves for the car: the CD's stock files, the store folder's over them.
std::map<std::string, std::string> AsRecorded(const SampleGame& sample, const std::string& folder,
                                              const std::string& store) {
    std::map<std::string, std::string> files = FolderContents(sample.CdCar(folder));
    for (auto& [name, bytes] : FolderContents(sample.app + "cardata\\" + store)) files[name] = bytes;
    return files;
}

// The dialog's check is over: it says what it found and may be closed.
bool Checked(HWND dialog) {
    return TextOf(GetDlgItem(dialog, kCheckCarsSummary)) != "Checking the car folders..." &&
           IsWindowEnabled(GetDlgItem(dialog, kCmdCheckClose));
}

// Tried as a player would, with the clock and the window events running for
// real: an add-on applied to f50 through the main window; then, by hand, a
// stock file of 911t deleted and a file of the add-on's folder overwritten.
TEST_F(CheckCarsTest, AsAPlayerTriesIt) {
    host.realClock = true;
    host.pumpRealEvents = true;
    HWND list = GetDlgItem(MainWindowHandle(), kMainList), choice = GetDlgItem(MainWindowHandle(), kMainCarChoice);
    SelectListRow(list, 1);  // f50
    auto falcon = SendMessageA(choice, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>("Falcon GT (  Ann )"));
    ASSERT_NE(falcon, CB_ERR);
    SendMessageA(choice, CB_SETCURSEL, falcon, 0);
    SendMessageA(MainWindowHandle(), WM_COMMAND, MAKEWPARAM(kMainCarChoice, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(choice));
    ClickButton(MainWindowHandle(), kMainApply);
    ASSERT_EQ(FolderContents(sample.GameCar("f50")), AsRecorded(sample, "f50", "car00001"));

    DeleteFileA((sample.GameCar("911t") + "\\car.ini").c_str());
    WriteFile(sample.GameCar("f50") + "\\skin00.tga", "a skin painted by hand");
    Seen found, repaired, again;
    {
        DialogScript script(kCheckCarsClassName,
                            {[&](HWND dialog) {
                                 found = Look(dialog);
                                 ClickButton(dialog, kCmdRepair);
                             },
                             [&](HWND dialog) {
                                 repaired = Look(dialog);
                                 ClickButton(dialog, kCmdCheckClose);
                             }},
                            Checked);
        OpenFromSystemMenu();
        EXPECT_FALSE(script.leftOpen);
    }
    EXPECT_THAT(found.rows, ElementsAre(Row{"911t", "Porsche 911 Turbo", "missing car.ini"},
                                        Row{"f50", "Falcon GT", "skin00.tga differs"}));
    EXPECT_EQ(found.summary,
              "2 of 3 car folders differ from what Vantrell recorded. Repair rebuilds them from the stock cars and "
              "Vantrell's car store.");
    EXPECT_GT(found.firstRowInk, 0) << "the row is painted";
    EXPECT_TRUE(found.repairEnabled);
    EXPECT_EQ(FolderContents(sample.GameCar("911t")), AsRecorded(sample, "911t", "blank"));
    EXPECT_EQ(FolderContents(sample.GameCar("f50")), AsRecorded(sample, "f50", "car00001"));
    EXPECT_THAT(repaired.rows, IsEmpty());
    EXPECT_EQ(repaired.summary, "All 3 car folders hold what Vantrell recorded.");
    EXPECT_FALSE(repaired.repairEnabled);
    EXPECT_EQ(ReadFile(sample.AssignmentFile()), "911t=1\r\nf50=4\r\nxkr=3\r\n");

    // A second check, from the menu again.
    DialogScript script(kCheckCarsClassName, {[&](HWND dialog) {
                                                  again = Look(dialog);
                                                  ClickButton(dialog, kCmdCheckClose);
                                              }},
                        Checked);
    OpenFromSystemMenu();
    EXPECT_EQ(again.summary, "All 3 car folders hold what Vantrell recorded.");
    EXPECT_GT(again.summaryInk, 0);
    EXPECT_THAT(again.rows, IsEmpty());
    EXPECT_THAT(host.asked, IsEmpty());
}

// Closing while the check runs stops it; nothing is asked or changed.
TEST_F(CheckCarsTest, CloseStopsTheCheck) {
    WriteFile(sample.GameCar("xkr") + "\\car.ini", "x");
    NoticeRecorder recorder;
    int folderAtClose = 0;
    host.onPump = [&] {
        HWND dialog = OpenDialog(kCheckCarsClassName);
        if (!dialog || folderAtClose) return;
        if (ShownNotice() == "Checking car folder 2 of 3...") {
            folderAtClose = 2;
            ClickButton(dialog, kCmdCheckClose);
        }
    };
    DialogScript script(kCheckCarsClassName, {});  // closes the dialog if the click did not
    OpenFromSystemMenu();

    EXPECT_EQ(folderAtClose, 2);
    EXPECT_FALSE(script.leftOpen);
    EXPECT_THAT(recorder.texts, testing::Not(testing::Contains("Checking car folder 3 of 3...")));
    EXPECT_EQ(ShownNotice(), "");
    EXPECT_THAT(host.asked, IsEmpty());
    EXPECT_TRUE(IsWindowEnabled(MainWindowHandle()));
}

// A file held open by another program: its folder is listed with the system's
// reason; the repair cannot replace it and says why; the check after it lists it still.
TEST_F(CheckCarsTest, AFolderThatCannotBeReadIsListedWithTheReasonAndAFailedRepairIsReported) {
    std::string locked = sample.GameCar("xkr") + "\\body.geo";
    auto holder = std::make_unique<LockedFile>(locked);
    ASSERT_TRUE(holder->IsOpen());
    Row row{"xkr", "Jaguar XKR", "cannot read body.geo: " + SystemReason(ERROR_SHARING_VIOLATION)};
    Seen found, after;
    HWND shown = nullptr;
    DialogScript script(kCheckCarsClassName, {[&](HWND dialog) {
                                                  shown = dialog;
                                                  found = Look(dialog);
                                                  ClickButton(dialog, kCmdRepair);
                                              },
                                              [&](HWND dialog) {
                                                  after = Look(dialog);
                                                  ClickButton(dialog, kCmdCheckClose);
                                              }});
    OpenFromSystemMenu();
    holder.reset();

    EXPECT_THAT(found.rows, ElementsAre(row));
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].title, "Error");
    EXPECT_THAT(host.asked[0].text, StartsWith("Repairing the car folders failed."));
    EXPECT_THAT(host.asked[0].text, HasSubstr(locked));
    EXPECT_EQ(host.asked[0].owner, shown);
    EXPECT_THAT(after.rows, ElementsAre(row));
    EXPECT_EQ(FolderContents(sample.GameCar("xkr")), FolderContents(sample.CdCar("xkr")));
}

// A CD file that cannot be read ends the check: the dialog goes and the main
// window says why, naming the file.
TEST_F(CheckCarsTest, ACheckThatCannotReadTheCdEndsWithAMessage) {
    {
        LockedFile locked(sample.CdCar("f50") + "\\car.ini");
        ASSERT_TRUE(locked.IsOpen());
        OpenFromSystemMenu();
    }

    EXPECT_EQ(OpenDialog(kCheckCarsClassName), nullptr);
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].owner, MainWindowHandle());
    EXPECT_EQ(host.asked[0].title, "Error");
    EXPECT_THAT(host.asked[0].text, StartsWith("Checking the car folders failed."));
    EXPECT_THAT(host.asked[0].text, HasSubstr("f50\\car.ini"));
    EXPECT_EQ(ShownNotice(), "");
    EXPECT_TRUE(IsWindowEnabled(MainWindowHandle()));
}

}  // namespace
