/*
 * Tests the check of the game's car folders against what the database records, and the repair that
 * rebuilds them. The fixture writes the sample database before each test. Check runs
 * CheckCarFolders and turns each finding into the applied placeholder's folder name and the
 * wording the user would read, so expectations compare plain text. State snapshots the three game
 * car folders and the app folder to show that a check changes nothing. Expected builds what a
 * rebuild should leave. Link cases run only where Wine gives a Unix side.
 */
#include <gmock/gmock.h>

#include <windows.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "database/CarDatabase.h"
#include "operations/Apply.h"
#include "operations/CarFolderCheck.h"
#include "operations/CarFolderRebuild.h"
#include "operations/Journal.h"
#include "operations/JournalFormat.h"
#include "platform/Errors.h"
#include "support/FakeHost.h"
#include "support/LockedFile.h"
#include "support/SampleGame.h"
#include "support/ScriptedFront.h"
#include "support/TempFolder.h"
#include "support/UnixTools.h"
#include "ui/CheckWording.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

// One line of the check's list: the folder and the text shown for it; the defaulted == lets whole
// vectors be matched.
struct Found {
    std::string placeholder, what;
    bool operator==(const Found&) const = default;
};

// Lets gtest print a Found readably when an expectation fails.
std::ostream& operator<<(std::ostream& out, const Found& found) {
    return out << found.placeholder << ": " << found.what;
}

// The game folders and the database files, as a user could look at them.
using GameState = std::map<std::string, std::map<std::string, std::string>>;

class CarFolderCheckTest : public testing::Test {
protected:
    // Every test starts from the sample database written to disk, so findings are measured against
    // its records.
    CarFolderCheckTest() { sample.WriteDatabase(); }

    // keepGoing is passed straight to CheckCarFolders; the default never asks it to stop. A
    // nullopt from the check, meaning it was stopped, passes through unchanged.
    std::optional<std::vector<Found>> Check(const std::function<bool()>& keepGoing = [] { return true; }) {
        std::optional<std::vector<CarFolderFinding>> findings = CheckCarFolders(keepGoing);
        if (!findings) return std::nullopt;
        std::vector<Found> found;
        for (const CarFolderFinding& finding : *findings)
            found.push_back(
                {gAppliedPlaceholders(finding.placeholder).Folder, DescribeFinding(finding.game, finding.keptCopy)});
        return found;
    }
    // Snapshot of the car folders and the app folder, compared before and after a check to prove
    // the check only reads.
    GameState State() const {
        GameState state;
        for (const char* folder : {"911t", "f50", "xkr"}) state[folder] = FolderContents(sample.GameCar(folder));
        // The app folder is included so that any file the check writes there, or any kept copy it
        // changes, shows as a difference.
        state["app"] = FolderContents(sample.app);
        return state;
    }
    // What a rebuild leaves for the car: the stock files with the car's over them.
    std::map<std::string, std::string> Expected(const std::string& folder, const std::string& store) const {
        std::map<std::string, std::string> files = FolderContents(sample.CdCar(folder));
        // A store file replaces the stock file of the same name, and the store's other files are
        // added. For example, Expected("f50", "car00001") is the CD's f50 files with car00001's
        // skin00.tga over the stock one, plus falcon.geo.
        for (auto& [name, bytes] : FolderContents(sample.app + "cardata\\" + store)) files[name] = bytes;
        return files;
    }

    SampleGame sample;
    FakeHost host;
    // Records the progress shown and the messages sent, and answers questions from its scripted
    // answers.
    ScriptedFront front;
};

TEST_F(CarFolderCheckTest, FindsNothingWhereEveryFolderHoldsItsRecordAndTellsEachFolderInTurn) {
    EXPECT_THAT(Check(), testing::Optional(IsEmpty()));
    // One progress step per car folder, numbered from 1 out of a total of 3 for the sample's three
    // folders.
    auto checking = [](int number) { return Progress{Progress::Step::CheckingCarFolder, {}, {}, number, 3}; };
    EXPECT_THAT(front.shown, testing::IsSupersetOf({checking(1), checking(2), checking(3)}));
    // No progress is left on screen once the check returns.
    EXPECT_EQ(front.showing, std::nullopt);
    EXPECT_THAT(front.messages, IsEmpty());
}

// One way to damage the sample game, with the findings expected for it; name becomes the test's
// name.
struct DamageCase {
    const char* name;
    std::function<void(const SampleGame&)> damage;
    std::vector<Found> found;
};

class DamageTest : public CarFolderCheckTest, public testing::WithParamInterface<DamageCase> {};

// The check only looks: what it finds stays as it was.
TEST_P(DamageTest, IsFoundAndLeftAsItWas) {
    GetParam().damage(sample);
    // The snapshot is taken after the damage, so only a change made by the check itself would make
    // it differ.
    GameState before = State();
    EXPECT_THAT(Check(), testing::Optional(GetParam().found));
    EXPECT_EQ(State(), before);
}

// Sets the hidden attribute as the file's only attribute.
void SetHidden(const std::string& path) { SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN); }

INSTANTIATE_TEST_SUITE_P(
    Cases, DamageTest,
    testing::Values(
        DamageCase{"DeletedFile",
                   [](const SampleGame& s) { DeleteFileA((s.GameCar("f50") + "\\car.ini").c_str()); },
                   {{"f50", "missing car.ini"}}},
        DamageCase{"FileOfTheSameSizeOverwritten",
                   [](const SampleGame& s) { WriteFile(s.GameCar("xkr") + "\\body.geo", "STOCK body.geo of xkr"); },
                   {{"xkr", "body.geo differs"}}},
        DamageCase{"ExtraFile", [](const SampleGame& s) { WriteFile(s.GameCar("911t") + "\\skin2.tex", "mine"); },
                   {{"911t", "extra file skin2.tex"}}},
        DamageCase{"HiddenExtraFile",
                   [](const SampleGame& s) {
                       // A hidden file counts as an extra file like any other.
                       WriteFile(s.GameCar("911t") + "\\thumbs.db", "x");
                       SetHidden(s.GameCar("911t") + "\\thumbs.db");
                   },
                   {{"911t", "extra file thumbs.db"}}},
        DamageCase{"Subfolder", [](const SampleGame& s) { MakeFolders(s.GameCar("911t") + "\\backup"); },
                   {{"911t", "extra folder backup"}}},
        DamageCase{"FolderDeleted", [](const SampleGame& s) { RemoveTree(s.GameCar("f50")); },
                   {{"f50", "folder missing"}}},
        // Windows finds a file whatever the case of its name.
        DamageCase{"NameInOtherCase",
                   [](const SampleGame& s) {
                       // Only the case of the name changes, so no finding is expected.
                       MoveFileA((s.GameCar("f50") + "\\car.ini").c_str(), (s.GameCar("f50") + "\\CAR.INI").c_str());
                   },
                   {}},
        // Recorded as stock but holding an add-on.
        DamageCase{"AddonCopiedOverAStockCar",
                   [](const SampleGame& s) {
                       // The add-on's skin is copied over the stock one and its model is added,
                       // while the folder is still recorded as holding the stock car.
                       CopyFileA((s.app + "cardata\\car00001\\skin00.tga").c_str(),
                                 (s.GameCar("f50") + "\\skin00.tga").c_str(), FALSE);
                       CopyFileA((s.app + "cardata\\car00001\\falcon.geo").c_str(),
                                 (s.GameCar("f50") + "\\falcon.geo").c_str(), FALSE);
                   },
                   {{"f50", "skin00.tga differs, extra file falcon.geo"}}},
        DamageCase{"SeveralFolders",
                   [](const SampleGame& s) {
                       // Two files are removed from one folder and two are changed in another.
                       // Each folder's findings are counted into one line, and the folders are
                       // listed in placeholder order.
                       DeleteFileA((s.GameCar("911t") + "\\body.geo").c_str());
                       DeleteFileA((s.GameCar("911t") + "\\car.ini").c_str());
                       WriteFile(s.GameCar("xkr") + "\\car.ini", "x");
                       WriteFile(s.GameCar("xkr") + "\\skin00.tga", "y");
                   },
                   {{"911t", "2 files missing"}, {"xkr", "2 files differ"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarFolderCheckTest, AnAddOnIsComparedWithTheStockFilesAndTheAddOnsOverThem) {
    // Placeholder 2 (f50) gets car 4, and the apply makes the folder hold the stock files with
    // car00001 over them.
    gPlaceholders(2).CarIndex = 4;
    ApplyChanges();
    EXPECT_THAT(Check(), testing::Optional(IsEmpty()));
    // The stock skin where the add-on's belongs.
    CopyFileA((sample.CdCar("f50") + "\\skin00.tga").c_str(), (sample.GameCar("f50") + "\\skin00.tga").c_str(),
              FALSE);
    // The stock skin has other content than the add-on's skin recorded there, so only that file
    // differs.
    EXPECT_THAT(Check(), testing::Optional(ElementsAre(Found{"f50", "skin00.tga differs"})));
}

TEST_F(CarFolderCheckTest, AFileThatCannotBeReadIsFoundWithTheSystemsReason) {
    // A file in the game folder that cannot be read becomes a finding carrying the system's
    // reason, and the check goes on.
    LockedFile locked(sample.GameCar("xkr") + "\\car.ini");
    ASSERT_TRUE(locked.IsOpen());
    EXPECT_THAT(Check(), testing::Optional(ElementsAre(
                             Found{"xkr", "cannot read car.ini: " + SystemReason(ERROR_SHARING_VIOLATION)})));
}

TEST_F(CarFolderCheckTest, ACdFileThatCannotBeReadEndsTheCheckNamingIt) {
    // A CD file that cannot be read throws a SystemError naming its path, ending the whole check.
    LockedFile locked(sample.CdCar("f50") + "\\body.geo");
    ASSERT_TRUE(locked.IsOpen());
    try {
        Check();
        FAIL() << "the check went on";
    } catch (const SystemError& failure) {
        EXPECT_THAT(failure.what(), HasSubstr("f50\\body.geo"));
        EXPECT_THAT(failure.what(), HasSubstr(SystemReason(ERROR_SHARING_VIOLATION)));
    }
    // The progress display is cleared even when the check ends by an exception.
    EXPECT_EQ(front.showing, std::nullopt);
}

// Another program makes a file or folder of Vantrell's own lead elsewhere,
// to a copy of the very bytes the game folder holds: the check reads nothing
// through it, and ends saying what it found instead of finding all well.
struct LeadElsewhere {
    const char* name;
    // Puts a link in place of a kept file or folder; outside is the temporary folder that holds
    // the real data.
    std::function<void(const SampleGame&, const std::string& outside)> plant;
    // Text the exception's message must contain.
    const char* refusal;
};

class LeadElsewhereTest : public CarFolderCheckTest, public testing::WithParamInterface<LeadElsewhere> {
protected:
    // The destructor body runs before outside and the base fixture's sample are destroyed, so
    // every symbolic link under the app folder is removed through the Unix side while its target
    // still exists.
    ~LeadElsewhereTest() override {
        if (!UnixPath(outside.Path()).empty())
            RunUnixCommand("find '" + UnixPath(sample.app) + "' -type l -delete", outside.Path());
    }
    TempFolder outside;
};

TEST_P(LeadElsewhereTest, EndsTheCheckWithTheReason) {
    // Symbolic links are made with Unix commands, so the test is skipped where the temporary
    // folder has no Unix path.
    if (UnixPath(outside.Path()).empty()) GTEST_SKIP() << "the links are made on Wine's Unix side";
    std::string copied = outside / "skin00.tga";
    // The outside copy holds the same bytes as the kept file, so comparing contents would find
    // nothing; the link must be refused for being a link.
    WriteFile(copied, ReadFile(sample.KeptCar("f50") + "\\skin00.tga"));
    GetParam().plant(sample, outside.Path());
    try {
        Check();
        FAIL() << "the check read through it";
    } catch (const std::exception& failure) {
        EXPECT_THAT(failure.what(), HasSubstr(GetParam().refusal));
    }
    EXPECT_EQ(front.showing, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Check, LeadElsewhereTest,
    testing::Values(
        LeadElsewhere{"HardLinkedKeptFile",
                      [](const SampleGame& s, const std::string& outside) {
                          std::string skin = s.KeptCar("f50") + "\\skin00.tga";
                          ASSERT_TRUE(DeleteFileA(skin.c_str()));
                          // After this the kept file's name and the outside copy share one file,
                          // which the check refuses as having more than one name.
                          ASSERT_TRUE(CreateHardLinkA(skin.c_str(), (outside + "skin00.tga").c_str(), nullptr));
                      },
                      "more than one name"},
        LeadElsewhere{"LinkedKeptFile",
                      [](const SampleGame& s, const std::string& outside) {
                          std::string skin = s.KeptCar("f50") + "\\skin00.tga";
                          ASSERT_TRUE(DeleteFileA(skin.c_str()));
                          ASSERT_TRUE(RunUnixCommand(
                              "ln -s '" + UnixPath(outside + "skin00.tga") + "' '" + UnixPath(skin) + "'", outside));
                      },
                      "It is a link"},
        LeadElsewhere{"KeptFolderSwappedForALink",
                      [](const SampleGame& s, const std::string& outside) {
                          std::string kept = s.KeptCar("f50");
                          // The whole kept folder is moved outside and a folder link takes its
                          // place.
                          ASSERT_TRUE(MoveFileExA(kept.c_str(), (outside + "f50").c_str(), 0));
                          ASSERT_TRUE(MakeFolderLink(kept, outside + "f50", outside));
                      },
                      "is a link to another folder"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without the CD the check compares with the kept copy and asks nothing; only
// a placeholder without a copy needs the CD, with the same prompt as Apply.
TEST_F(CarFolderCheckTest, WithoutTheCdChecksFromTheKeptCopyAndAsksOnlyForAMissingCopy) {
    std::string cdProgram = sample.cd + "NFSHP2.exe";
    // Without this file the CD counts as not in its drive.
    DeleteFileA(cdProgram.c_str());
    WriteFile(sample.GameCar("xkr") + "\\car.ini", "x");
    EXPECT_THAT(Check(), testing::Optional(ElementsAre(Found{"xkr", "car.ini differs"})));
    // With a kept copy for every folder, the check compares against the copies and asks no
    // question.
    EXPECT_THAT(front.messages, IsEmpty());

    RemoveTree(sample.KeptCar("f50"));
    // Once f50's kept copy is gone, the check asks for the CD. The answer is yes, and the handler
    // puts the program back so the CD is found when the question is answered.
    front.answers = {true};
    front.onMessage = [&](const FrontMessage&) { WriteFile(cdProgram, "game"); };
    EXPECT_THAT(Check(), testing::Optional(ElementsAre(Found{"xkr", "car.ini differs"})));
    EXPECT_THAT(front.messages, ElementsAre(FrontMessage{CdQuestion{sample.cd}}));
    // The missing kept copy is taken afresh from the CD.
    EXPECT_EQ(FolderContents(sample.KeptCar("f50")), FolderContents(sample.CdCar("f50")));

    RemoveTree(sample.KeptCar("f50"));
    DeleteFileA(cdProgram.c_str());
    // Nothing restores the CD this time, so the question cannot be met and the check ends the
    // program.
    front.onMessage = nullptr;
    EXPECT_THROW(Check(), ProgramEnded);  // no to the CD question, as in Apply
}

// With the CD in its drive, a kept copy that differs from it is listed; Repair
// takes the copy afresh from the CD and rebuilds the game folder from it.
TEST_F(CarFolderCheckTest, AKeptCopyThatDiffersFromTheCdIsFoundAndRepaired) {
    gPlaceholders(2).CarIndex = 4;
    ApplyChanges();
    // Same size as the stock file, so only reading the bytes shows the change.
    WriteFile(sample.KeptCar("f50") + "\\body.geo", "stock body.geo of f5O");  // the same size
    WriteFile(sample.KeptCar("xkr") + "\\car.ini", "a stock file changed by hand");
    // Rebuilt from the changed copy, the game folders agree with it.
    RebuildFolders held;
    // Rebuilding from the changed copies makes the game folders agree with them, so the only
    // difference left is between the kept copies and the CD. ClearJournal removes the journal the
    // rebuilds leave.
    RebuildCarFolder(2, 4, held);
    RebuildCarFolder(3, 3, held);
    ClearJournal(sample.app);
    // The raw findings are kept for RepairCarFolders, while Check gives the wording for the same
    // state.
    std::optional<std::vector<CarFolderFinding>> findings = CheckCarFolders([] { return true; });
    ASSERT_TRUE(findings);
    ASSERT_THAT(*Check(), ElementsAre(Found{"f50", "kept copy differs from the CD: 1 file"},
                                     Found{"xkr", "kept copy differs from the CD: 1 file"}));

    RepairCarFolders(*findings);

    // Repair refreshes the kept copy from the CD, then rebuilds each game folder for its recorded
    // car. It leaves exactly the three stock folders under stockcars.
    EXPECT_EQ(FolderContents(sample.KeptCar("f50")), FolderContents(sample.CdCar("f50")));
    EXPECT_EQ(FolderContents(sample.GameCar("f50")), Expected("f50", "car00001"));
    EXPECT_EQ(FolderContents(sample.GameCar("xkr")), Expected("xkr", "blank"));
    EXPECT_EQ(FoldersIn(sample.app + "stockcars"), (std::vector<std::string>{"911t", "f50", "xkr"}));
    EXPECT_THAT(Check(), testing::Optional(IsEmpty()));
}

TEST_F(CarFolderCheckTest, StopsWhenTheCallerSaysSo) {
    WriteFile(sample.GameCar("xkr") + "\\car.ini", "x");
    int asked = 0;
    // keepGoing answers true twice and false on the third call. The check then returns nullopt
    // even though xkr differs, so a stop wins over any findings.
    EXPECT_EQ(Check([&] { return ++asked < 3; }), std::nullopt);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(front.showing, std::nullopt);
}

// The records stay; a choice not yet applied stays pending.
TEST_F(CarFolderCheckTest, RepairRebuildsTheFoldersForTheirRecordsAndASecondCheckFindsNothing) {
    gPlaceholders(2).CarIndex = 4;
    ApplyChanges();
    // A choice made after the last apply; the repair must follow the applied records, not this
    // one.
    gPlaceholders(3).CarIndex = 5;  // chosen, not applied
    // Kept to show that the repair leaves the assignment file as it was.
    std::string assignment = ReadFile(sample.AssignmentFile());
    DeleteFileA((sample.GameCar("911t") + "\\body.geo").c_str());
    WriteFile(sample.GameCar("f50") + "\\falcon.geo", "Falcon b0dy");
    WriteFile(sample.GameCar("f50") + "\\extra.txt", "mine");

    std::optional<std::vector<Found>> found = Check();
    ASSERT_THAT(found, testing::Optional(ElementsAre(Found{"911t", "missing body.geo"},
                                                     Found{"f50", "falcon.geo differs, extra file extra.txt"})));
    // Findings built by hand with only the placeholder numbers 1 and 2 are enough for the repair.
    RepairCarFolders({{1}, {2}});

    EXPECT_EQ(FolderContents(sample.GameCar("911t")), Expected("911t", "blank"));
    EXPECT_EQ(FolderContents(sample.GameCar("f50")), Expected("f50", "car00001"));
    EXPECT_EQ(ReadFile(sample.AssignmentFile()), assignment);
    // The repair removes its journal once it completes.
    EXPECT_FALSE(Exists(sample.app + kJournalFile));
    EXPECT_EQ(gPlaceholders(3).CarIndex, 5);
    EXPECT_TRUE(HasPendingChanges());
    EXPECT_THAT(Check(), testing::Optional(IsEmpty()));
}

// As in Apply: the folder that could not be rebuilt stays as it was, the one before stays repaired.
TEST_F(CarFolderCheckTest, ARepairThatFailsLeavesTheFolderAsItWas) {
    DeleteFileA((sample.GameCar("911t") + "\\body.geo").c_str());
    WriteFile(sample.GameCar("xkr") + "\\car.ini", "x");
    GameState before = State();
    {
        LockedFile locked(sample.GameCar("xkr") + "\\body.geo");
        ASSERT_TRUE(locked.IsOpen());
        try {
            // 911t is repaired first; xkr then fails on its locked body.geo, and the error names
            // that file.
            RepairCarFolders({{1}, {3}});
            ADD_FAILURE() << "the repair went through";
        } catch (const std::exception& failure) {
            EXPECT_THAT(failure.what(), HasSubstr("xkr\\body.geo"));
        }
    }
    // The folder rebuilt before the failure stays repaired, while the failing one keeps its
    // damage.
    EXPECT_EQ(FolderContents(sample.GameCar("911t")), Expected("911t", "blank"));
    EXPECT_EQ(FolderContents(sample.GameCar("xkr")), before["xkr"]);
}

}  // namespace
