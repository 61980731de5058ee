#include <gmock/gmock.h>

#include <windows.h>

#include <functional>

#include "database/CarDatabase.h"
#include "database/DatabaseFormat.h"
#include "operations/Apply.h"
#include "operations/CarStoreRemoval.h"
#include "operations/Journal.h"
#include "operations/Recovery.h"
#include "support/FakeHost.h"
#include "support/SampleGame.h"
#include "support/ScriptedFront.h"
#include "support/Texts.h"
#include "ui/PlayerFront.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Pair;
using What = RecoveryNotice::What;

namespace {

// What start-up tells of one thing it recovered.
FrontMessage Recovered(What what, const std::string& folder) { return RecoveredReport{{{what, folder}}}; }

// The deletions that a message leaves for the next start, each with its
// reason, one after another; empty when it is another message.
std::string LeftForNextStart(const FrontMessage& message) {
    std::string text;
    if (auto* report = std::get_if<LeftForNextStartReport>(&message))
        for (const std::string& failure : report->failures) text += failure + "\n";
    return text;
}

// The sample's placeholders hold their stock cars: 911t car 1, f50 car 2 (car
// 4 is the Falcon built on it), xkr car 3.
class RecoveryTest : public testing::Test {
protected:
    std::string Fresh() const { return sample.GameCar("f50") + ".vantrell-new"; }
    std::string Old() const { return sample.GameCar("f50") + ".vantrell-old"; }
    // A folder as Apply leaves it: the stock files, the Falcon's over them.
    void WriteFalcon(const std::string& folder) const {
        for (const auto& [name, bytes] : FolderContents(sample.CdCar("f50"))) WriteFile(folder + "\\" + name, bytes);
        WriteFile(folder + "\\skin00.tga", "Falcon skin");
        WriteFile(folder + "\\falcon.geo", "Falcon body");
    }
    void MoveFolder(const std::string& from, const std::string& to) const {
        ASSERT_TRUE(MoveFileA(from.c_str(), to.c_str()));
    }
    std::string Assignment() const { return Exists(sample.AssignmentFile()) ? ReadFile(sample.AssignmentFile()) : ""; }
    bool JournalLeft() const { return Exists(sample.app + "vantrell.journal"); }

    SampleGame sample;
    FakeHost host;
    ScriptedFront front;
    std::map<std::string, std::string> stock = FolderContents(sample.GameCar("f50"));
    // The CD is out: a prompt for it shows that recovery needed it.
    bool cdOut = DeleteFileA((sample.cd + "NFSHP2.exe").c_str());
};

TEST_F(RecoveryTest, NothingToDoSaysNothingAndWritesNothing) {
    RecoverInterruptedWork(false);

    EXPECT_THAT(front.messages, IsEmpty());
    EXPECT_EQ(EntriesIn(sample.game + "cars"), (std::vector<std::string>{"911t", "f50", "xkr"}));
    EXPECT_EQ(EntriesIn(sample.app), (std::vector<std::string>{"cardata", "stockcars"}));
}

TEST_F(RecoveryTest, GameFolderRenamedAsideIsPutBack) {
    MoveFolder(sample.GameCar("f50"), Old());
    WriteFalcon(Fresh());
    WriteJournal(sample.app, FolderSwap{"f50", 2, 4});

    RecoverInterruptedWork(false);

    EXPECT_EQ(FolderContents(sample.GameCar("f50")), stock);
    EXPECT_EQ(EntriesIn(sample.game + "cars"), (std::vector<std::string>{"911t", "f50", "xkr"}));
    EXPECT_FALSE(JournalLeft());
    EXPECT_THAT(front.messages, ElementsAre(Recovered(What::Restored, "f50")));  // no CD prompt
    EXPECT_EQ(gAppliedPlaceholders(2).CarIndex, 2);
}

TEST_F(RecoveryTest, SwappedInFolderGetsItsRecord) {
    MoveFolder(sample.GameCar("f50"), Old());
    WriteFalcon(sample.GameCar("f50"));
    WriteJournal(sample.app, FolderSwap{"f50", 2, 4});

    RecoverInterruptedWork(false);

    EXPECT_THAT(FolderContents(sample.GameCar("f50")), testing::Contains(Pair("falcon.geo", "Falcon body")));
    EXPECT_EQ(Assignment(), "911t=1\r\nf50=4\r\nxkr=3\r\n");
    EXPECT_EQ(gPlaceholders(2).CarIndex, 4);
    EXPECT_EQ(gAppliedPlaceholders(2).CarIndex, 4);
    EXPECT_FALSE(HasPendingChanges());
    EXPECT_EQ(EntriesIn(sample.game + "cars"), (std::vector<std::string>{"911t", "f50", "xkr"}));
    EXPECT_THAT(front.messages, ElementsAre(Recovered(What::Finished, "f50")));
}

// Left by an older Vantrell, which recorded only at the end: which car the
// game folder holds cannot be known, so it is rebuilt; only a stock car
// without a kept copy needs the CD for that.
TEST_F(RecoveryTest, FolderOfUnknownCarIsRebuiltWithTheCd) {
    RemoveTree(sample.KeptCar("f50"));
    MoveFolder(sample.GameCar("f50"), Old());
    WriteFalcon(sample.GameCar("f50"));
    front.onMessage = [&](const FrontMessage& message) {
        if (std::holds_alternative<CdQuestion>(message)) WriteFile(sample.cd + "NFSHP2.exe", "game");
    };
    front.answers = {true};

    RecoverInterruptedWork(false);

    EXPECT_EQ(FolderContents(sample.GameCar("f50")), stock);
    EXPECT_EQ(Assignment(), "911t=1\r\nf50=2\r\nxkr=3\r\n");
    EXPECT_FALSE(HasPendingChanges());
    EXPECT_EQ(EntriesIn(sample.game + "cars"), (std::vector<std::string>{"911t", "f50", "xkr"}));
    EXPECT_FALSE(JournalLeft());
    EXPECT_THAT(front.messages, ElementsAre(FrontMessage{CdQuestion{sample.cd}}, Recovered(What::Rebuilt, "f50")));
}

// A step that start-up cannot do now (here the CD's folder for the car is
// gone) never keeps the player out: the start goes on with a message saying
// what and why, the journal stays, and no change is made until the step can
// be done; then the next change finishes it first.
TEST_F(RecoveryTest, AStepThatCannotBeDoneNowStopsChangesNotTheStart) {
    MoveFolder(sample.GameCar("f50"), Old());
    WriteFalcon(sample.GameCar("f50"));
    WriteJournal(sample.app, FolderRebuild{"f50", 2});
    WriteFile(sample.cd + "NFSHP2.exe", "game");
    RemoveTree(sample.KeptCar("f50"));  // so the stock files must come from the CD
    std::string cdFolder = sample.CdCar("f50");
    MoveFolder(cdFolder, cdFolder + "-away");
    int carsBefore = gCars.Count();

    EXPECT_NO_THROW(RecoverInterruptedWork(false));
    ASSERT_EQ(front.messages.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<UnfinishedReport>(front.messages[0]));
    EXPECT_THAT(Lower(std::get<UnfinishedReport>(front.messages[0]).reason), HasSubstr(Lower(cdFolder)));
    EXPECT_TRUE(JournalLeft());

    gPlaceholders(3).CarIndex = 1;  // a pending change to apply
    for (const auto& change : {std::function<void()>(ApplyChanges), std::function<void()>([] { RemoveAddonCar(4); })}) {
        try {
            change();
            ADD_FAILURE() << "a change went through";
        } catch (const UnfinishedWork& failure) {
            EXPECT_THAT(Lower(failure.what()), HasSubstr(Lower(cdFolder)));
            EXPECT_THAT(FailureMessage("Applying changes failed.", failure),
                        HasSubstr("No change can be made until it is finished."));
        }
    }
    EXPECT_EQ(gCars.Count(), carsBefore);
    EXPECT_EQ(gAppliedPlaceholders(3).CarIndex, 3);
    EXPECT_TRUE(JournalLeft());

    MoveFolder(cdFolder + "-away", cdFolder);
    ApplyChanges();
    EXPECT_EQ(FolderContents(sample.GameCar("f50")), stock);
    EXPECT_EQ(Assignment(), "911t=1\r\nf50=2\r\nxkr=1\r\n");
    EXPECT_FALSE(JournalLeft());
    EXPECT_FALSE(Exists(Old()));
}

TEST_F(RecoveryTest, DamagedJournalStillClearsTheLeftovers) {
    WriteFalcon(Fresh());
    WriteFile(sample.app + "vantrell.journal", "Vantrell journal 1\r\nswap 2 4 f5");

    RecoverInterruptedWork(false);

    EXPECT_EQ(FolderContents(sample.GameCar("f50")), stock);
    EXPECT_FALSE(Exists(Fresh()));
    EXPECT_FALSE(JournalLeft());
    EXPECT_EQ(Assignment(), "");
    EXPECT_THAT(front.messages, ElementsAre(Recovered(What::KeptOld, "f50")));
}

TEST_F(RecoveryTest, StaleJournalIsClearedSilently) {
    WriteJournal(sample.app, FolderSwap{"f50", 4, 2});

    RecoverInterruptedWork(false);

    EXPECT_FALSE(JournalLeft());
    EXPECT_THAT(front.messages, IsEmpty());
    EXPECT_EQ(FolderContents(sample.GameCar("f50")), stock);
}

// Only the store folder that the journal names and no record names goes.
TEST_F(RecoveryTest, UnfinishedAddCarFolderIsRemoved) {
    WriteFile(sample.app + "cardata\\car04711\\half.geo", "half");
    WriteFile(sample.app + "cardata\\car00003\\kept.geo", "kept after -config");
    WriteJournal(sample.app, StoreFolderFill{"car04711"});

    RecoverInterruptedWork(false);

    EXPECT_EQ(EntriesIn(sample.app + "cardata"),
              (std::vector<std::string>{"blank", "car00001", "car00002", "car00003"}));
    EXPECT_FALSE(JournalLeft());
    EXPECT_THAT(front.messages, ElementsAre(Recovered(What::StoreFolderRemoved, "car04711")));

    // A folder that a record names is the added car: it stays.
    WriteJournal(sample.app, StoreFolderFill{"car00001"});
    RecoverInterruptedWork(false);
    EXPECT_TRUE(Exists(sample.app + "cardata\\car00001\\falcon.geo"));
    EXPECT_EQ(front.messages.size(), 1u);
}

// A file that another program holds open (GENERIC_READ, no sharing) until Release.
class HeldFile {
public:
    explicit HeldFile(const std::string& path)
        : handle_(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {}
    ~HeldFile() { Release(); }
    bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }
    void Release() {
        if (Held()) CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_;
};

// A half-filled store folder that cannot be deleted now is told as such,
// never also as removed.
TEST_F(RecoveryTest, AFailedDeletionIsNotAlsoToldAsDone) {
    WriteFile(sample.app + "cardata\\car04711\\half.geo", "half");
    WriteJournal(sample.app, StoreFolderFill{"car04711"});
    HeldFile held(sample.app + "cardata\\car04711\\half.geo");
    ASSERT_TRUE(held.Held());

    RecoverInterruptedWork(false);
    ASSERT_EQ(front.messages.size(), 1u);  // no report of it as removed
    EXPECT_THAT(LeftForNextStart(front.messages[0]), HasSubstr("car04711"));
    EXPECT_FALSE(JournalLeft());

    held.Release();
    RecoverInterruptedWork(false);
    EXPECT_FALSE(Exists(sample.app + "cardata\\car04711"));
    EXPECT_EQ(front.messages.size(), 1u);
}

// A leftover that cannot be deleted does not keep the player out: start-up
// tells once which folder and why, goes on, and deletes it at a later start.
TEST_F(RecoveryTest, LeftoverHeldOpenIsToldOnceAndDeletedOnceLetGo) {
    WriteFalcon(Fresh());
    WriteJournal(sample.app, FolderSwap{"f50", 2, 4});
    HeldFile held(Fresh() + "\\falcon.geo");
    ASSERT_TRUE(held.Held());

    RecoverInterruptedWork(false);
    EXPECT_EQ(FolderContents(sample.GameCar("f50")), stock);
    EXPECT_FALSE(JournalLeft());
    ASSERT_EQ(front.messages.size(), 2u);
    EXPECT_EQ(front.messages[0], Recovered(What::KeptOld, "f50"));
    EXPECT_THAT(LeftForNextStart(front.messages[1]), HasSubstr("falcon.geo"));

    // Still held at the next start: tried again without a word.
    RecoverInterruptedWork(false);
    EXPECT_EQ(front.messages.size(), 2u);
    EXPECT_TRUE(Exists(Fresh()));

    held.Release();
    RecoverInterruptedWork(false);
    EXPECT_EQ(front.messages.size(), 2u);
    EXPECT_EQ(EntriesIn(sample.game + "cars"), (std::vector<std::string>{"911t", "f50", "xkr"}));
    EXPECT_EQ(EntriesIn(sample.app), (std::vector<std::string>{"cardata", "stockcars"}));
}

// The game folder holds the new car and its record; the old copy beside it
// is rubbish, never a reason to rebuild (which would ask for the CD).
TEST_F(RecoveryTest, OldFolderHeldOpenAfterAFinishedSwapIsOnlyDeleted) {
    MoveFolder(sample.GameCar("f50"), Old());
    WriteFalcon(sample.GameCar("f50"));
    WriteJournal(sample.app, FolderSwap{"f50", 2, 4});
    HeldFile held(Old() + "\\car.ini");
    ASSERT_TRUE(held.Held());

    RecoverInterruptedWork(false);
    EXPECT_THAT(Assignment(), HasSubstr("f50=4"));
    EXPECT_FALSE(JournalLeft());
    ASSERT_EQ(front.messages.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<RecoveredReport>(front.messages[0]));
    EXPECT_THAT(LeftForNextStart(front.messages[1]), HasSubstr(Old()));

    for (int start = 0; start < 2; ++start) {
        if (start == 1) held.Release();
        RecoverInterruptedWork(false);
        EXPECT_EQ(front.messages.size(), 2u) << "start " << start;
        EXPECT_THAT(Assignment(), HasSubstr("f50=4"));
    }
    EXPECT_FALSE(Exists(Old()));
    EXPECT_FALSE(Exists(sample.app + "vantrell.leftovers"));
}

// Removed while a file of its store folder is held open: the car is off the
// lists at once, every start goes through, and once the file is let go the
// folder goes and nothing of it is left.
TEST_F(RecoveryTest, StoreFolderHeldOpenDuringARemovalNeverStopsAStart) {
    std::string carList;
    for (int k = 1; k <= gCars.Count(); ++k) carList += CarRecordText(gCars(k));
    WriteFile(sample.app + "vantrell.car.cfg", carList);
    WriteFile(sample.AssignmentFile(), AssignmentFileText(gAppliedPlaceholders));
    std::string store = sample.app + "cardata\\car00002";
    HeldFile held(store + "\\xkr.tex");
    ASSERT_TRUE(held.Held());
    try {
        RemoveAddonCar(5);
        ADD_FAILURE() << "the removal said nothing of the folder";
    } catch (const std::runtime_error& failure) {
        EXPECT_THAT(failure.what(), HasSubstr("xkr.tex"));
        EXPECT_THAT(failure.what(), HasSubstr("Vantrell deletes it when it next starts."));
    }
    EXPECT_EQ(gCars.Count(), 4);
    EXPECT_FALSE(JournalLeft());

    RecoverInterruptedWork(false);  // told already by the removal
    EXPECT_THAT(front.messages, IsEmpty());
    EXPECT_TRUE(Exists(store));

    held.Release();
    RecoverInterruptedWork(false);
    EXPECT_THAT(front.messages, IsEmpty());
    EXPECT_FALSE(Exists(store));
    EXPECT_FALSE(JournalLeft());
    EXPECT_FALSE(Exists(sample.app + "vantrell.leftovers"));
}

// A kill after the removal's files were written leaves the journal; the
// start that finishes it meets the held file, says so once and goes on.
TEST_F(RecoveryTest, RemovalFinishedAtStartUpWithItsFolderHeldOpen) {
    std::string store = sample.app + "cardata\\car00003";  // a removed car's: no record names it
    WriteFile(store + "\\removed.tex", "removed car");
    WriteJournal(sample.app, DatabaseCommit{{}, {"car00003"}});
    HeldFile held(store + "\\removed.tex");
    ASSERT_TRUE(held.Held());

    RecoverInterruptedWork(false);
    EXPECT_FALSE(JournalLeft());
    ASSERT_EQ(front.messages.size(), 2u);
    EXPECT_THAT(LeftForNextStart(front.messages[1]), HasSubstr("removed.tex"));

    RecoverInterruptedWork(false);
    EXPECT_EQ(front.messages.size(), 2u);
    held.Release();
    RecoverInterruptedWork(false);
    EXPECT_EQ(front.messages.size(), 2u);
    EXPECT_FALSE(Exists(store));
    EXPECT_FALSE(Exists(sample.app + "vantrell.leftovers"));
}

}  // namespace
