/*
 * Drives the add-on car removal dialog from the main window's system menu. Each test writes the
 * sample game's database and puts up the main window. It then sets a DialogScript whose steps act
 * on the dialog in order, each taking its turn after the one before has finished its clicks.
 * FakeHost records and answers the message boxes. The tests then check those boxes, the car list
 * and assignment files on disk, the store folders and journal, and the in-memory tables gCars,
 * gPlaceholders and gAppliedPlaceholders. They cover the removal itself, refusal of a car a
 * placeholder uses, files restored after a failed write, keyboard focus after nested boxes, and
 * the list's column layout.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "database/CarDatabase.h"
#include "database/DatabaseFormat.h"
#include "operations/JournalFormat.h"
#include "platform/Host.h"
#include "support/DialogScript.h"
#include "support/FakeHost.h"
#include "support/NestedWindow.h"
#include "support/Pointer.h"
#include "support/SampleGame.h"
#include "support/Texts.h"
#include "ui/frmMain.h"
#include "ui/frmRemoveCars.h"
#include "ui/frmStatus.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

// One list row read back column by column. The defaulted == lets ElementsAre compare whole rows,
// spaces included.
struct Row {
    std::string name, author, base;
    bool operator==(const Row&) const = default;
};

// The sample game with its database files on disk, the main window on screen.
class RemoveCarsTest : public testing::Test {
protected:
    // The database has to be on disk before the window stage runs, so the main window and the
    // dialog read the sample cars.
    void SetUp() override {
        WriteDatabase();
        RunWindowStage(96);
    }
    // After both windows are destroyed, a WM_QUIT still queued is removed so it cannot end the
    // next test's message loop.
    void TearDown() override {
        if (MainWindowHandle()) DestroyWindow(MainWindowHandle());
        DestroyStatusWindow();
        MSG msg;
        PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
    void WriteDatabase() { sample.WriteDatabase(); }
    // The placeholders hold `applied` in the game and have `chosen` picked.
    void Hold(std::vector<short> applied, std::vector<short> chosen) {
        // The index runs from 1 to the placeholder count while the vectors are 0-based, so each
        // vector needs one car number per placeholder (three here). The database is then written
        // again.
        for (int i = 1; i <= gPlaceholders.Count(); ++i) {
            gAppliedPlaceholders(i).CarIndex = applied[i - 1];
            gPlaceholders(i).CarIndex = chosen[i - 1];
        }
        WriteDatabase();
    }
    // SendMessage returns only once the system command's handler returns; here that handler runs
    // the dialog to its end, so every script step has run by the next line.
    void OpenFromSystemMenu() { SendMessageA(MainWindowHandle(), WM_SYSCOMMAND, 1010, 0); }
    // Removes the first listed car, answering Yes, while another program reads `path`.
    void RemoveFirstCarWhileHeld(const std::string& path) {
        // Only read sharing is granted, so while this handle is open the program cannot write or
        // delete `path`. The handle is closed only after the dialog has gone.
        HANDLE holder = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        // The single Yes answers the confirmation. The box that follows the failed write or delete
        // is still recorded in `host.asked`.
        host.answers = {IDYES};
        DialogScript script(kRemoveCarsClassName, {[&](HWND dialog) {
            SelectListRow(GetDlgItem(dialog, kRemoveCarsList), 0);
            ClickButton(dialog, kCmdRemove);
            ClickButton(dialog, kCmdRemoveClose);
        }});
        OpenFromSystemMenu();
        CloseHandle(holder);
    }
    // Reads the file as it stands on disk, so CRLFs, empty fields and field order are compared
    // exactly.
    std::string CarList() { return ReadFile(sample.app + kCarListFile); }

    SampleGame sample;
    FakeHost host;
};

// Everything is captured inside the script step, because the dialog is gone once
// OpenFromSystemMenu returns.
TEST_F(RemoveCarsTest, TheSystemMenuEntryOpensTheDialogWithTheAddOnCars) {
    std::string caption;
    std::vector<Row> rows;
    bool removeEnabled = true;
    HWND owner = nullptr;
    bool mainEnabled = true;
    std::string removeText, closeText;
    DialogScript script(kRemoveCarsClassName, {[&](HWND dialog) {
        char text[64] = "";
        GetWindowTextA(dialog, text, sizeof text);
        caption = text;
        rows = ThreeColumnRows<Row>(GetDlgItem(dialog, kRemoveCarsList));
        removeEnabled = IsWindowEnabled(GetDlgItem(dialog, kCmdRemove));
        GetWindowTextA(GetDlgItem(dialog, kCmdRemove), text, sizeof text);
        removeText = text;
        GetWindowTextA(GetDlgItem(dialog, kCmdRemoveClose), text, sizeof text);
        closeText = text;
        owner = GetWindow(dialog, GW_OWNER);
        // Read while the dialog is up: the main window is disabled as the modal dialog's owner,
        // and enabled again once the dialog is closed.
        mainEnabled = IsWindowEnabled(MainWindowHandle());
        ClickButton(dialog, kCmdRemoveClose);
    }});
    OpenFromSystemMenu();

    EXPECT_FALSE(script.leftOpen);
    EXPECT_EQ(caption, "Remove Add-on Cars");
    // Only the two add-on cars are listed; the three stock cars count in gCars, which holds 5. The
    // author "  Ann " keeps its spaces in the list.
    EXPECT_THAT(rows, ElementsAre(Row{"Falcon GT", "  Ann ", "f50"}, Row{"XKR Special", "", "xkr"}));
    EXPECT_FALSE(removeEnabled) << "no car chosen yet";
    EXPECT_EQ(removeText, "&Remove");
    EXPECT_EQ(closeText, "&Close");
    EXPECT_EQ(owner, MainWindowHandle());
    EXPECT_FALSE(mainEnabled);
    EXPECT_TRUE(IsWindowEnabled(MainWindowHandle()));
    EXPECT_THAT(host.asked, IsEmpty());
    EXPECT_EQ(gCars.Count(), 5);
}

// The record, the store folder and the car numbers change together; the main
// window shows the new numbers' cars.
TEST_F(RemoveCarsTest, RemovingACarTakesItsRecordAndFolderAndRenumbersTheRest) {
    // Cars are 1 Porsche 911 Turbo, 2 Ferrari F50, 3 Jaguar XKR, 4 Falcon GT, 5 XKR Special, and
    // placeholder 3 (xkr) holds car 5. Removing car 4 turns 5 into 4, so the assignment reads
    // xkr=4 and both tables hold 4.
    Hold({1, 2, 5}, {1, 2, 5});
    // Selecting the xkr placeholder makes the car choice list show its cars afterwards: Jaguar XKR
    // and XKR Special, the latter now under number 4.
    SelectListRow(GetDlgItem(MainWindowHandle(), kMainList), 2);  // xkr
    host.answers = {IDYES};
    std::vector<Row> rowsAfter;
    DialogScript script(kRemoveCarsClassName, {[&](HWND dialog) {
                             SelectListRow(GetDlgItem(dialog, kRemoveCarsList), 0);
                             ClickButton(dialog, kCmdRemove);
                         },
                         [&](HWND dialog) {
                             rowsAfter = ThreeColumnRows<Row>(GetDlgItem(dialog, kRemoveCarsList));
                             ClickButton(dialog, kCmdRemoveClose);
                         }});
    OpenFromSystemMenu();

    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].text, "Remove \"Falcon GT\"? Its files are deleted from the car store.");
    EXPECT_EQ(host.asked[0].title, "Remove Add-on Cars");
    EXPECT_EQ(host.asked[0].style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_THAT(rowsAfter, ElementsAre(Row{"XKR Special", "", "xkr"}));

    EXPECT_EQ(CarList(),
              "Porsche 911 Turbo\r\nEA\r\n911t\r\nblank\r\nFerrari F50\r\nEA\r\nf50\r\nblank\r\n"
              "Jaguar XKR\r\nEA\r\nxkr\r\nblank\r\nXKR Special\r\n\r\nxkr\r\ncar00002\r\n");
    EXPECT_EQ(ReadFile(sample.AssignmentFile()), "911t=1\r\nf50=2\r\nxkr=4\r\n");
    EXPECT_FALSE(Exists(sample.app + "cardata\\car00001"));
    EXPECT_TRUE(Exists(sample.app + "cardata\\car00002\\xkr.tex"));
    // No journal is left once the removal has fully finished.
    EXPECT_FALSE(Exists(sample.app + kJournalFile));
    ASSERT_EQ(gCars.Count(), 4);
    EXPECT_EQ(gPlaceholders(3).CarIndex, 4);
    EXPECT_EQ(gAppliedPlaceholders(3).CarIndex, 4);
    // Applied and chosen numbers were shifted alike, so nothing waits to be applied.
    EXPECT_FALSE(HasPendingChanges());

    EXPECT_EQ(ListCellText(GetDlgItem(MainWindowHandle(), kMainList), 2, 1), "XKR Special");
    HWND choice = GetDlgItem(MainWindowHandle(), kMainCarChoice);
    ASSERT_EQ(SendMessageA(choice, CB_GETCOUNT, 0, 0), 2);
    auto selected = SendMessageA(choice, CB_GETCURSEL, 0, 0);
    ASSERT_NE(selected, CB_ERR);
    EXPECT_EQ(SendMessageA(choice, CB_GETITEMDATA, selected, 0), 4);
}

// `applied` and `chosen` give each placeholder's car number as in Hold; `placeholder` is the name
// the refusal must mention.
struct InUseCase {
    const char* name;
    std::vector<short> applied, chosen;
    int row;  // in the dialog: 0 Falcon GT, 1 XKR Special
    const char* placeholder;
};

class CarInUseTest : public RemoveCarsTest, public testing::WithParamInterface<InUseCase> {};

// Only one box is recorded: the refusal comes instead of the confirmation. It is owned by the
// dialog, and nothing on disk or in gCars changes.
TEST_P(CarInUseTest, CannotBeRemovedAndTheDialogSaysWhichPlaceholderUsesIt) {
    const InUseCase& c = GetParam();
    Hold(c.applied, c.chosen);
    std::string carList = CarList(), assignment = ReadFile(sample.AssignmentFile());
    HWND dialogShown = nullptr;
    DialogScript script(kRemoveCarsClassName, {[&](HWND dialog) {
        dialogShown = dialog;
        SelectListRow(GetDlgItem(dialog, kRemoveCarsList), c.row);
        ClickButton(dialog, kCmdRemove);
        ClickButton(dialog, kCmdRemoveClose);
    }});
    OpenFromSystemMenu();

    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].owner, dialogShown);
    EXPECT_EQ(host.asked[0].title, "Remove Add-on Cars");
    EXPECT_THAT(host.asked[0].text, HasSubstr("the placeholder " + std::string(c.placeholder) + " uses it"));
    EXPECT_EQ(CarList(), carList);
    EXPECT_EQ(ReadFile(sample.AssignmentFile()), assignment);
    EXPECT_TRUE(Exists(sample.app + "cardata\\car00001"));
    EXPECT_TRUE(Exists(sample.app + "cardata\\car00002"));
    EXPECT_EQ(gCars.Count(), 5);
}

// A car is refused whether the game holds it or it is only chosen. In Applied, xkr holds car 5
// (row 1). In ChosenNotApplied, f50 has car 4 chosen. In AppliedButChoiceUndone, f50 still holds
// car 4 in the game though its choice went back to 2.
INSTANTIATE_TEST_SUITE_P(Cases, CarInUseTest,
                         testing::Values(InUseCase{"Applied", {1, 2, 5}, {1, 2, 5}, 1, "xkr"},
                                         InUseCase{"ChosenNotApplied", {1, 2, 3}, {1, 4, 3}, 0, "f50"},
                                         InUseCase{"AppliedButChoiceUndone", {1, 4, 3}, {1, 2, 3}, 0, "f50"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoveCarsTest, AnsweringNoRemovesNothing) {
    std::string carList = CarList();
    // No answer is queued here. The one box recorded is the confirmation, and the unchanged files
    // and car count show it was not taken as Yes.
    DialogScript script(kRemoveCarsClassName, {[&](HWND dialog) {
        SelectListRow(GetDlgItem(dialog, kRemoveCarsList), 0);
        ClickButton(dialog, kCmdRemove);
        ClickButton(dialog, kCmdRemoveClose);
    }});
    OpenFromSystemMenu();
    ASSERT_EQ(host.asked.size(), 1u);  // answered No
    EXPECT_EQ(CarList(), carList);
    EXPECT_TRUE(Exists(sample.app + "cardata\\car00001"));
    EXPECT_EQ(gCars.Count(), 5);
}

// When the second file cannot be written, the first gets its old content back
// and no journal is left to finish the removal later.
TEST_F(RemoveCarsTest, AFileThatCannotBeWrittenLeavesBothAsTheyWere) {
    std::string carList = CarList(), assignment = ReadFile(sample.AssignmentFile());
    RemoveFirstCarWhileHeld(sample.AssignmentFile());

    // The first box is the confirmation, the second is the error naming the assignment file held
    // open.
    ASSERT_EQ(host.asked.size(), 2u);
    EXPECT_EQ(host.asked[1].title, "Error");
    EXPECT_THAT(host.asked[1].text, HasSubstr(sample.AssignmentFile()));
    EXPECT_EQ(CarList(), carList);
    EXPECT_EQ(ReadFile(sample.AssignmentFile()), assignment);
    EXPECT_FALSE(Exists(sample.app + kJournalFile));
    EXPECT_TRUE(Exists(sample.app + "cardata\\car00001"));
    EXPECT_EQ(gCars.Count(), 5);
}

// A key as the user types it, to the control that has the keyboard.
void TypeKey(WPARAM key) {
    MSG press{GetFocus(), WM_KEYDOWN, key, 1, 0, {}};
    DispatchEvent(press);
}

// The dialog's message boxes are nested modal windows: once each has gone, a
// control of the dialog has the focus again at once, not the dialog itself,
// also after a removal, which disables Remove: Tab and Escape work at once.
TEST_F(RemoveCarsTest, AControlHasTheFocusAfterEachMessageBox) {
    // Placeholder 2 holds car 4 (Falcon GT) in both tables, so the first Remove is refused.
    Hold({1, 4, 3}, {1, 4, 3});  // Falcon GT (row 0) is in use
    // Each box is made to open a nested modal window over its owner, so the dialog really loses
    // the focus and has to regain it when the box is gone.
    host.onAsk = [](const AskedMessage& message) { ShowNestedModalWindow(message.owner); };
    // Answers in order: OK to the refusal, No to the first confirmation, Yes to the second.
    host.answers = {IDOK, IDNO, IDYES};
    int focusAfterTab = 0;  // the control's identifier, read while the dialog is there
    std::vector<bool> controlFocused;
    auto noteFocus = [&](HWND dialog) {
        HWND focus = GetFocus();
        controlFocused.push_back(focus && IsChild(dialog, focus));
    };
    DialogScript script(kRemoveCarsClassName, {[&](HWND dialog) {
                                                   HWND list = GetDlgItem(dialog, kRemoveCarsList);
                                                   // Starting with the dialog in front and the list
                                                   // focused gives a control focus to lose; each later
                                                   // step checks it is back.
                                                   SetForegroundWindow(dialog);
                                                   SetFocus(list);
                                                   SelectListRow(list, 0);
                                                   ClickButton(dialog, kCmdRemove);  // in use: a message
                                               },
                                               [&](HWND dialog) {
                                                   noteFocus(dialog);
                                                   SelectListRow(GetDlgItem(dialog, kRemoveCarsList), 1);
                                                   ClickButton(dialog, kCmdRemove);  // the question, answered No
                                               },
                                               [&](HWND dialog) {
                                                   noteFocus(dialog);
                                                   SelectListRow(GetDlgItem(dialog, kRemoveCarsList), 1);
                                                   ClickButton(dialog, kCmdRemove);  // answered Yes: removed
                                                   // Checked after the removal too, when Remove has
                                                   // been disabled under the focus. Then Tab should
                                                   // reach Close and Escape should close the dialog.
                                                   noteFocus(dialog);
                                                   TypeKey(VK_TAB);
                                                   focusAfterTab = GetDlgCtrlID(GetFocus());
                                                   TypeKey(VK_ESCAPE);
                                               }});
    OpenFromSystemMenu();
    ASSERT_EQ(host.asked.size(), 3u);
    EXPECT_EQ(gCars.Count(), 4);
    EXPECT_THAT(controlFocused, ElementsAre(true, true, true))
        << "after each message, a control of the dialog has the focus";
    EXPECT_EQ(focusAfterTab, kCmdRemoveClose) << "Tab moves on from the list";
    EXPECT_FALSE(script.leftOpen) << "Escape closes the dialog";
}

// A car whose store folder cannot be deleted leaves the list; the message says
// that once, and what is left: its files, which the next start deletes.
TEST_F(RemoveCarsTest, AFolderThatCannotBeDeletedIsReportedAsOneThing) {
    // A file written into Falcon GT's store folder is held open so the folder's delete fails while
    // the record is still removed.
    std::string held = sample.app + "cardata\\car00001\\held.tex";
    WriteFile(held, "held");
    RemoveFirstCarWhileHeld(held);

    ASSERT_EQ(host.asked.size(), 2u);
    const std::string& text = host.asked[1].text;
    EXPECT_THAT(text, testing::StartsWith("\"Falcon GT\" was removed from the car list, but its files are still in "
                                          "the car store."));
    EXPECT_THAT(text, HasSubstr("Vantrell deletes it when it next starts."));
    // The message must not also report a separate failure, so the leftover folder reads as one
    // thing to be cleared at the next start.
    EXPECT_THAT(text, testing::Not(HasSubstr("could not be removed")));
    EXPECT_EQ(gCars.Count(), 4);
}

// With enough cars for a vertical scroll bar, the columns still fit beside
// it: no horizontal scroll bar hides a row.
TEST_F(RemoveCarsTest, TheColumnsFitBesideTheScrollBar) {
    // Thirty more cars give the list enough rows to need a vertical scroll bar. Their store names,
    // car01000 through car010029, are all different.
    for (int k = 0; k < 30; ++k) gCars.Add({"Extra " + std::to_string(k), "Someone", "f50", "car0100" + std::to_string(k)});
    DWORD style = 0;
    int columns = 0, room = 0;
    DialogScript script(kRemoveCarsClassName, {[&](HWND dialog) {
        HWND list = GetDlgItem(dialog, kRemoveCarsList);
        style = static_cast<DWORD>(GetWindowLongA(list, GWL_STYLE));
        for (int column = 0; column < 3; ++column)
            columns += static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, column, 0));
        RECT client;
        GetClientRect(list, &client);
        // The client width excludes the vertical scroll bar, so the three columns' total width
        // must fit in it.
        room = client.right;
        ClickButton(dialog, kCmdRemoveClose);
    }});
    OpenFromSystemMenu();
    EXPECT_TRUE(style & WS_VSCROLL);
    EXPECT_FALSE(style & WS_HSCROLL);
    EXPECT_LE(columns, room);
}

}  // namespace
