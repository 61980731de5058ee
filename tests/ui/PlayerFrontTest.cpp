/*
 * Checks the player-facing front: the message boxes it shows and the text of its status notice. A
 * parameterised suite runs each question or report against a FakeHost. The host records every box
 * asked and answers with a queued click. Each case checks that exactly one box appears, with the
 * expected title, text and style, and that the call's result follows the click. Two table tests
 * check the texts built for recovery notices and progress steps. A last test checks, on the host's
 * clock, that a lingering notice stays up for about a second before it is hidden.
 */
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "support/FakeHost.h"
#include "support/StatusNotices.h"
#include "ui/PlayerFront.h"
#include "ui/frmStatus.h"

// The windows' front: what the player reads and answers for each question and
// report of the changes and of start-up (which their own tests check as typed
// values, tests/support/ScriptedFront.h).
namespace {

using Step = Progress::Step;
using What = RecoveryNotice::What;

// One row of the box table. `name` names the test and is what a failure prints. `call` drives the
// front. `answer` is queued as the host's only click. `title`, `text` and `style` must match the
// single box the host records.
struct BoxCase {
    const char* name;
    std::function<bool()> call;  // asks or tells the windows' front; a report answers false
    int answer;                  // the player's click
    bool answered;               // what the call then answers
    std::string title, text;
    UINT style;
};

// gtest prints a failing parameter through this overload, so the case shows by its name instead of
// as the raw bytes of the std::function inside it.
void PrintTo(const BoxCase& box, std::ostream* out) { *out << box.name; }

class PlayerFrontBoxTest : public testing::TestWithParam<BoxCase> {};

// The FakeHost is made before `call` runs, so every box the front asks for is recorded in
// `host.asked`.
TEST_P(PlayerFrontBoxTest, ShowsOneBoxAndAnswersAsTheClick) {
    FakeHost host;
    host.answers = {GetParam().answer};
    // Report rows go through Tells, which returns false whatever the click, so their `answered` is
    // false even with IDOK.
    EXPECT_EQ(GetParam().call(), GetParam().answered);
    // The size check fails a case that shows two boxes, or none, before the title and text are
    // compared.
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].title, GetParam().title);
    EXPECT_EQ(host.asked[0].text, GetParam().text);
    EXPECT_EQ(host.asked[0].style, GetParam().style);
}

// Calls the report through the Front interface, not through WindowsFront's own type, and gives
// back false so report rows fit the bool-returning `call` of BoxCase.
bool Tells(const std::function<void(Front&)>& tell) {
    tell(WindowsFront());
    return false;
}

INSTANTIATE_TEST_SUITE_P(
    Messages, PlayerFrontBoxTest,
    testing::Values(
        BoxCase{"CdPutIn", [] { return WindowsFront().AskForCd("E:\\"); }, IDOK, true, "Insert NFS HP2 CD",
                "The NFS Hot Pursuit 2 CD is not in your CD Drive (E:\\).\r\n\r\nPlease insert it now and click on OK "
                "to continue or Cancel to exit.",
                MB_OKCANCEL | MB_ICONINFORMATION},
        BoxCase{"CdCancelled", [] { return WindowsFront().AskForCd("E:\\"); }, IDCANCEL, false,
                "Insert NFS HP2 CD",
                "The NFS Hot Pursuit 2 CD is not in your CD Drive (E:\\).\r\n\r\nPlease insert it now and click on OK "
                "to continue or Cancel to exit.",
                MB_OKCANCEL | MB_ICONINFORMATION},
        BoxCase{"GameFoldersTaken",
                [] { return WindowsFront().TakeGameFolders({"D:\\", "E:\\", "F:\\"}, "C:\\Game\\Cars"); }, IDYES,
                true, "No Game CD",
                "The NFS Hot Pursuit 2 CD was not found in drives D:\\, E:\\ and F:\\.\r\n\r\nVantrell can take the "
                "stock cars from the game's own car folders in \"C:\\Game\\Cars\" instead, and keep a copy of them "
                "for later. Do this only if those folders are as the game installed them, not changed by hand.\r\n\r\n"
                "Take the stock cars from the game's car folders?",
                MB_YESNO | MB_ICONQUESTION},
        BoxCase{"GameFoldersDeclined", [] { return WindowsFront().TakeGameFolders({"E:\\"}, "C:\\Game\\Cars"); },
                IDNO, false, "No Game CD",
                "The NFS Hot Pursuit 2 CD was not found in drive E:\\.\r\n\r\nVantrell can take the stock cars from "
                "the game's own car folders in \"C:\\Game\\Cars\" instead, and keep a copy of them for later. Do this "
                "only if those folders are as the game installed them, not changed by hand.\r\n\r\nTake the stock "
                "cars from the game's car folders?",
                MB_YESNO | MB_ICONQUESTION},
        BoxCase{"Recovered",
                [] {
                    // Two notices give two lines joined by a single CRLF, each line being that
                    // notice's own sentence.
                    return Tells([](Front& front) {
                        front.TellRecovered({{What::Restored, "f50"}, {What::StoreFolderRemoved, "car04711"}});
                    });
                },
                IDOK, false, "Vantrell",
                "Restored the car folder 'f50' after an interrupted apply.\r\nRemoved the store folder 'car04711' of "
                "a car whose adding was interrupted.",
                MB_OK | MB_ICONINFORMATION},
        BoxCase{"LeftForNextStart",
                [] {
                    return Tells([](Front& front) {
                        // The reasons are set apart by blank lines, and a reason keeps its own
                        // line break ("a" then "held") inside its block.
                        front.TellLeftForNextStart({"Could not delete \"a\":\r\nheld", "Could not delete \"b\""});
                    });
                },
                IDOK, false, "Vantrell",
                "Vantrell could not delete a folder it no longer needs:\r\n\r\nCould not delete \"a\":\r\nheld\r\n\r\n"
                "Could not delete \"b\"\r\n\r\nIt tries again when it next starts.",
                MB_OK | MB_ICONEXCLAMATION},
        BoxCase{"Unfinished",
                [] { return Tells([](Front& front) { front.TellUnfinished("The CD's folder is missing."); }); }, IDOK,
                false, "Vantrell",
                "Vantrell could not finish the change that was cut short when it last ran:\r\n\r\nThe CD's folder is "
                "missing.\r\n\r\nVantrell tries again before the next change and when it next starts. Until then it "
                "makes no change to the game or the car store.",
                MB_OK | MB_ICONEXCLAMATION},
        BoxCase{"KeptCopyFailed",
                [] { return Tells([](Front& front) { front.TellKeptCopyFailed("The disk is full."); }); }, IDOK, false,
                "Vantrell",
                "Vantrell could not keep a copy of the stock cars:\r\n\r\nThe disk is full.\r\n\r\nIt tries again when "
                "it next starts, and before a change that needs the copy.",
                MB_OK | MB_ICONEXCLAMATION}),
    [](const auto& info) { return std::string(info.param.name); });

// Each What value has its own wording. The folder-based ones end with the interrupted apply,
// StoreFolderRemoved speaks of an interrupted adding, and DatabaseFinished takes an empty folder
// name and leaves it out.
TEST(RecoveryNoticeText, SaysWhatWasDoneToWhichFolder) {
    const std::pair<RecoveryNotice, const char*> cases[] = {
        {{What::Rebuilt, "f50"}, "Rebuilt the car folder 'f50' after an interrupted apply."},
        {{What::Finished, "f50"}, "Finished the car folder 'f50' after an interrupted apply."},
        {{What::Restored, "f50"}, "Restored the car folder 'f50' after an interrupted apply."},
        {{What::KeptOld, "f50"}, "Kept the old car in the car folder 'f50' after an interrupted apply."},
        {{What::CopiesRemoved, "f50"}, "Removed the leftover copies of the folder 'f50' after an interrupted apply."},
        {{What::StoreFolderRemoved, "car04711"},
         "Removed the store folder 'car04711' of a car whose adding was interrupted."},
        {{What::DatabaseFinished, ""}, "Finished saving the car database after an interrupted change."},
    };
    for (const auto& [notice, text] : cases) EXPECT_EQ(RecoveryNoticeText(notice), text);
}

// Progress is filled positionally: step, file, car, then two counters. CheckingCarFolder reads its
// counters as "2 of 3", and the closing steps need only the step.
TEST(ProgressText, SaysTheStepWithItsValues) {
    const std::pair<Progress, const char*> cases[] = {
        {{Step::CopyingFile, "body.geo", "z8"}, "Copying file body.geo for 'z8'..."},
        {{Step::CheckingCarFolder, {}, {}, 2, 3}, "Checking car folder 2 of 3..."},
        {{Step::ChangesApplied}, "Changes applied successfully."},
        {{Step::NoChanges}, "There were no changes to be made."},
    };
    for (const auto& [progress, text] : cases) EXPECT_EQ(ProgressText(progress), text);
}

// A notice that ends a step stays up about one second, as the host's clock tells.
TEST(PlayerFront, AStepThatLingersStaysUpAboutOneSecond) {
    FakeHost host;
    WindowsFront().Show({Step::NoChanges});
    // The wait is read off FakeHost's millisecond counter, so the bounds check the time Linger
    // asked for, not the wall clock.
    ULONGLONG start = host.milliseconds;
    WindowsFront().Linger();
    EXPECT_GE(host.milliseconds - start, 1000u);
    EXPECT_LT(host.milliseconds - start, 1200u);
    EXPECT_EQ(ShownNotice(), "There were no changes to be made.");
    // Hide only hides the notice. DestroyStatusWindow removes it, so the next test starts without
    // a status window.
    WindowsFront().Hide();
    EXPECT_FALSE(NoticeVisible());
    DestroyStatusWindow();
}

}  // namespace
