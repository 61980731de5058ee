#include <gmock/gmock.h>

#include <windows.h>

#include <algorithm>

#include "database/CarDatabase.h"
#include "game/GameInstall.h"
#include "operations/Apply.h"
#include "operations/CarFolderRebuild.h"
#include "operations/Journal.h"
#include "platform/Errors.h"
#include "platform/HeldFolder.h"
#include "support/FakeHost.h"
#include "support/LockedFile.h"
#include "support/SampleGame.h"
#include "support/ScriptedFront.h"
#include "support/TempFolder.h"
#include "support/Texts.h"
#include "support/UnixTools.h"

using testing::AllOf;
using testing::Each;
using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::Not;
using testing::Pair;
using Step = Progress::Step;

namespace {

class ApplyTest : public testing::Test {
protected:
    void Choose(int placeholder, short car) { gPlaceholders(placeholder).CarIndex = car; }
    std::string Assignment() const { return Exists(sample.AssignmentFile()) ? ReadFile(sample.AssignmentFile()) : ""; }

    SampleGame sample;
    FakeHost host;
    ScriptedFront front{host};
    // Each step that was up while events were let through, once per change.
    std::vector<Progress>& notices = front.readable;
};

TEST_F(ApplyTest, RebuildsOnlyChangedPlaceholdersAndRecordsEveryOne) {
    WriteFile(sample.GameCar("911t") + "\\mine.txt", "left alone");
    auto untouched = FolderContents(sample.GameCar("911t"));
    Choose(2, 4);

    ApplyChanges();

    // The add-on's skin replaces the stock one; the other stock files stay.
    EXPECT_THAT(FolderContents(sample.GameCar("f50")),
                ElementsAre(Pair("body.geo", "stock body.geo of f50"), Pair("car.ini", "stock car.ini of f50"),
                            Pair("falcon.geo", "Falcon body"), Pair("skin00.tga", "Falcon skin")));
    EXPECT_EQ(FolderContents(sample.GameCar("911t")), untouched);
    EXPECT_THAT(EntriesIn(sample.game + "cars"), ElementsAre("911t", "f50", "xkr"));
    EXPECT_EQ(Assignment(), "911t=1\r\nf50=4\r\nxkr=3\r\n");
    EXPECT_FALSE(HasPendingChanges());
    EXPECT_EQ(gAppliedPlaceholders(2).CarIndex, 4);
    // The files are announced while they are copied (in the listing's order).
    EXPECT_THAT(notices, Not(IsEmpty()));
    EXPECT_THAT(notices, Each(AllOf(Field(&Progress::step, Step::CopyingFile), Field(&Progress::placeholder, "f50"),
                                    Field(&Progress::name, MatchesRegex("\\w+\\.\\w+")))));
    EXPECT_THAT(front.lingered, ElementsAre(Progress{Step::ChangesApplied}));
    EXPECT_EQ(front.showing, std::nullopt);
    EXPECT_THAT(front.messages, IsEmpty());

    // A second apply finds nothing to do.
    front.lingered.clear();
    front.shown.clear();
    DeleteFileA(sample.AssignmentFile().c_str());
    ApplyChanges();
    EXPECT_THAT(front.shown, ElementsAre(Progress{Step::NoChanges}));
    EXPECT_THAT(front.lingered, ElementsAre(Progress{Step::NoChanges}));
    EXPECT_FALSE(Exists(sample.AssignmentFile()));
}

// Long enough to be read: the front lets it linger (tests/ui/PlayerFrontTest: about one second).
TEST_F(ApplyTest, NoChangeOnlySaysSoAndLetsItBeRead) {
    Choose(2, 4);
    Choose(2, 2);  // changed and set back: nothing to rebuild
    auto before = FolderContents(sample.GameCar("f50"));

    ApplyChanges();

    EXPECT_THAT(front.shown, ElementsAre(Progress{Step::NoChanges}));
    EXPECT_THAT(front.lingered, ElementsAre(Progress{Step::NoChanges}));
    EXPECT_EQ(front.showing, std::nullopt);
    EXPECT_FALSE(Exists(sample.AssignmentFile()));
    EXPECT_EQ(FolderContents(sample.GameCar("f50")), before);
}

TEST_F(ApplyTest, BackToStockLeavesExactlyTheCdFilesWritable) {
    Choose(3, 5);
    ApplyChanges();
    ASSERT_EQ(FilesIn(sample.GameCar("xkr")).size(), 4u);
    // A read-only file in the game folder does not stop the rebuild.
    SetFileAttributesA((sample.GameCar("xkr") + "\\xkr.tex").c_str(), FILE_ATTRIBUTE_READONLY);
    Choose(3, 3);

    ApplyChanges();

    EXPECT_EQ(FolderContents(sample.GameCar("xkr")), FolderContents(sample.CdCar("xkr")));
    for (const std::string& name : FilesIn(sample.GameCar("xkr")))
        EXPECT_FALSE(GetFileAttributesA((sample.GameCar("xkr") + "\\" + name).c_str()) &
                     (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
            << name;
    EXPECT_EQ(Assignment(), "911t=1\r\nf50=2\r\nxkr=3\r\n");
}

TEST_F(ApplyTest, MissingGameFolderIsBuiltAfresh) {
    RemoveTree(sample.GameCar("f50"));
    Choose(2, 4);

    ApplyChanges();

    EXPECT_THAT(FilesIn(sample.GameCar("f50")), ElementsAre("body.geo", "car.ini", "falcon.geo", "skin00.tga"));
}

// The CD taken out while the first placeholder is copied; the prompt for the
// second is cancelled, which ends the program at once.
// Without kept copies the CD is needed; taken out midway and not put back.
TEST_F(ApplyTest, CdCancelledMidwayLeavesTheNextFolderAndRecordsTheFirst) {
    RemoveTree(sample.KeptCar("f50"));
    RemoveTree(sample.KeptCar("xkr"));
    Choose(2, 4);
    Choose(3, 5);
    auto xkrBefore = FolderContents(sample.GameCar("xkr"));
    std::string cdProgram = sample.cd + "NFSHP2.exe";
    host.onPump = [&] {
        if (front.showing && front.showing->placeholder == "f50") DeleteFileA(cdProgram.c_str());
    };

    EXPECT_THROW(ApplyChanges(), ProgramEnded);  // the front answers no

    EXPECT_THAT(front.messages, ElementsAre(FrontMessage{CdQuestion{sample.cd}}));
    EXPECT_EQ(FolderContents(sample.GameCar("xkr")), xkrBefore);
    EXPECT_THAT(FilesIn(sample.GameCar("f50")), ElementsAre("body.geo", "car.ini", "falcon.geo", "skin00.tga"));
    EXPECT_THAT(EntriesIn(sample.game + "cars"), ElementsAre("911t", "f50", "xkr"));
    // Written before the prompt could end the program.
    EXPECT_EQ(Assignment(), "911t=1\r\nf50=4\r\nxkr=3\r\n");
}

struct FaultCase {
    const char* name;
    const char* lockedFile;  // relative to the sample's root folders
    bool inGame;             // in the game folder, else in the kept copy of the stock car
};

class ApplyFaultTest : public ApplyTest, public testing::WithParamInterface<FaultCase> {};

// The first changed placeholder is rebuilt; the second meets a file it cannot
// use. Its old folder stays exactly as it was, nothing is left beside it, and
// only the first is recorded as applied.
TEST_P(ApplyFaultTest, OldFolderStaysAsItWas) {
    const FaultCase& fault = GetParam();
    Choose(2, 4);
    Choose(3, 5);
    auto xkrBefore = FolderContents(sample.GameCar("xkr"));
    std::string lockedPath = (fault.inGame ? sample.GameCar("xkr") : sample.KeptCar("xkr")) + "\\" + fault.lockedFile;
    {
        LockedFile lock(lockedPath);
        ASSERT_TRUE(lock.IsOpen());
        try {
            ApplyChanges();
            FAIL() << "the apply went through";
        } catch (const std::exception& failure) {
            // Named as the program built it ("cars" on the CD): compared without case.
            EXPECT_THAT(Lower(failure.what()), HasSubstr(Lower(lockedPath)));
        }
    }

    EXPECT_EQ(FolderContents(sample.GameCar("xkr")), xkrBefore);
    EXPECT_THAT(EntriesIn(sample.game + "cars"), ElementsAre("911t", "f50", "xkr"));
    EXPECT_THAT(FilesIn(sample.GameCar("f50")), ElementsAre("body.geo", "car.ini", "falcon.geo", "skin00.tga"));
    EXPECT_EQ(Assignment(), "911t=1\r\nf50=4\r\nxkr=3\r\n");
    EXPECT_EQ(gAppliedPlaceholders(2).CarIndex, 4);
    EXPECT_EQ(gAppliedPlaceholders(3).CarIndex, 3);
    EXPECT_TRUE(HasPendingChanges());
}

INSTANTIATE_TEST_SUITE_P(Faults, ApplyFaultTest,
                         testing::Values(FaultCase{"LockedGameFile", "car.ini", true},
                                         FaultCase{"UnreadableStockFile", "skin00.tga", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MissingSourceCase {
    const char* name;
    const char* folder;  // below the sample's root: "cd" or "app"
};

class MissingSourceTest : public ApplyTest, public testing::WithParamInterface<MissingSourceCase> {};

// A source folder that is gone is no empty one: the rebuild stops before the
// game changes, and says which folder is missing.
TEST_P(MissingSourceTest, FailsNamingTheFolderAndLeavesTheGame) {
    std::string missing = (std::string(GetParam().folder) == "cd" ? sample.CdCar("xkr") : sample.app + "cardata\\car00002");
    RemoveTree(missing);
    RemoveTree(sample.KeptCar("xkr"));  // made from the CD, where the folder is missing too
    Choose(3, 5);
    auto xkrBefore = FolderContents(sample.GameCar("xkr"));
    try {
        ApplyChanges();
        FAIL() << "the apply went through";
    } catch (const std::exception& failure) {
        EXPECT_THAT(Lower(failure.what()), HasSubstr(Lower(missing) + "\" is missing"));
    }
    EXPECT_EQ(FolderContents(sample.GameCar("xkr")), xkrBefore);
    EXPECT_THAT(EntriesIn(sample.game + "cars"), ElementsAre("911t", "f50", "xkr"));
    EXPECT_EQ(gAppliedPlaceholders(3).CarIndex, 3);
    EXPECT_EQ(Assignment(), "");
}

INSTANTIATE_TEST_SUITE_P(Sources, MissingSourceTest,
                         testing::Values(MissingSourceCase{"CdFolder", "cd"}, MissingSourceCase{"StoreFolder", "app"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A link in the game's car folder, made on the Linux side: Apply never removes
// what it names. Where the system cannot remove the link itself (Wine), the
// apply stops before the game changes and names the link.
TEST_F(ApplyTest, LinkInTheGameFolderNeverCostsWhatItNames) {
    std::string outside = sample.app + "precious.txt", link = sample.GameCar("xkr") + "\\link.txt";
    WriteFile(outside, "keep");
    if (UnixPath(outside).empty()) GTEST_SKIP() << "needs Wine's Unix side";
    ASSERT_TRUE(RunUnixCommand("ln -s '" + UnixPath(outside) + "' '" + UnixPath(link) + "'", sample.app));
    auto xkrBefore = FolderContents(sample.GameCar("xkr"));
    Choose(3, 5);
    try {
        ApplyChanges();
        EXPECT_FALSE(Exists(link));
    } catch (const std::exception& failure) {
        EXPECT_THAT(failure.what(), HasSubstr("\"" + link + "\""));
        EXPECT_THAT(failure.what(), HasSubstr("symbolic link"));
        EXPECT_EQ(FolderContents(sample.GameCar("xkr")), xkrBefore);
        EXPECT_EQ(gAppliedPlaceholders(3).CarIndex, 3);
    }
    EXPECT_THAT(EntriesIn(sample.game + "cars"), ElementsAre("911t", "f50", "xkr"));
    EXPECT_EQ(ReadFile(outside), "keep");
    RunUnixCommand("rm -f '" + UnixPath(link) + "'", sample.app);
}

// A swap whose old folder could not be put back leaves it aside, the only copy
// of the car the game held, with the journal naming the swap. Applying again
// puts it back before anything else; a retry that fails then leaves the game
// folder as it was.
TEST_F(ApplyTest, ARetryAfterTheOldFolderStayedAsideKeepsIt) {
    auto stock = FolderContents(sample.GameCar("f50"));
    ASSERT_TRUE(MoveFileA(sample.GameCar("f50").c_str(), (sample.GameCar("f50") + ".vantrell-old").c_str()));
    WriteFile(sample.GameCar("f50") + ".vantrell-new\\skin00.tga", "Falcon skin");
    WriteJournal(sample.app, FolderSwap{"f50", 2, 4});
    Choose(2, 4);
    {
        LockedFile lock(sample.app + "cardata\\car00001\\skin00.tga");
        ASSERT_TRUE(lock.IsOpen());
        EXPECT_THROW(ApplyChanges(), std::exception);
    }

    EXPECT_EQ(FolderContents(sample.GameCar("f50")), stock);
    EXPECT_THAT(EntriesIn(sample.game + "cars"), ElementsAre("911t", "f50", "xkr"));
    EXPECT_EQ(gAppliedPlaceholders(2).CarIndex, 2);

    // Once the file is let go, the retry goes through.
    ApplyChanges();
    EXPECT_THAT(FilesIn(sample.GameCar("f50")), ElementsAre("body.geo", "car.ini", "falcon.geo", "skin00.tga"));
    EXPECT_EQ(gAppliedPlaceholders(2).CarIndex, 4);
    EXPECT_FALSE(Exists(sample.app + "vantrell.journal"));
}

TEST_F(ApplyTest, RunWithoutChangesStartsTheGameAtOnce) {
    RunGame();

    ASSERT_EQ(host.shellCalls.size(), 1u);
    EXPECT_EQ(host.shellCalls[0].target, sample.game + "NFSHP2.exe");
    EXPECT_EQ(host.shellCalls[0].workingFolder, sample.game.substr(0, sample.game.size() - 1));
    EXPECT_THAT(front.shown, IsEmpty());
    EXPECT_FALSE(Exists(sample.AssignmentFile()));
}

TEST_F(ApplyTest, RunAppliesPendingChangesFirst) {
    Choose(2, 4);
    host.onPump = [&] { EXPECT_TRUE(host.shellCalls.empty()) << "the game started before the apply ended"; };

    RunGame();

    EXPECT_THAT(FilesIn(sample.GameCar("f50")), ElementsAre("body.geo", "car.ini", "falcon.geo", "skin00.tga"));
    EXPECT_EQ(Assignment(), "911t=1\r\nf50=4\r\nxkr=3\r\n");
    ASSERT_EQ(host.shellCalls.size(), 1u);
    EXPECT_EQ(host.shellCalls[0].workingFolder, sample.game.substr(0, sample.game.size() - 1));
}

// Once for real: the shell starts the sample game's program, which writes down
// the folder it was started in.
TEST_F(ApplyTest, ShellStartsTheGameInItsInstallFolder) {
    ASSERT_TRUE(CopyFileA(WindowsPath(SAMPLE_GAME_PROGRAM).c_str(), (sample.game + "NFSHP2.exe").c_str(), FALSE));
    UseHost(nullptr);
    RunGame();
    UseHost(&host);

    std::string log = sample.game + "NFSHP2.log";
    for (int wait = 0; wait < 300 && !(Exists(log) && ReadFile(log).find("command line") != std::string::npos);
         ++wait)
        Sleep(100);
    ASSERT_TRUE(Exists(log));
    std::string firstLine = ReadFile(log).substr(0, ReadFile(log).find("\r\n"));
    EXPECT_STRCASEEQ(firstLine.c_str(), ("working folder: " + sample.game.substr(0, sample.game.size() - 1)).c_str());
}

class CopyCarFilesTest : public testing::Test {
protected:
    FakeHost host;
    ScriptedFront front;
    TempFolder temp;
    std::vector<std::string> gameFiles;  // "game" is made empty
};

TEST_F(CopyCarFilesTest, AnnouncesEachFileForThePlaceholderAndHidesTheNotice) {
    WriteFile(temp / "cd\\z8\\body.geo", "body");
    WriteFile(temp / "cd\\z8\\skin.tga", "skin");
    MakeFolders(temp / "game");
    CopyCarFiles(HeldFolder(temp / "cd\\z8"), HeldFolder(temp / "game"), gameFiles, "z8");
    std::sort(front.shown.begin(), front.shown.end(),
              [](const Progress& a, const Progress& b) { return a.name < b.name; });
    EXPECT_THAT(front.shown, ElementsAre(Progress{Step::CopyingFile, "body.geo", "z8"},
                                         Progress{Step::CopyingFile, "skin.tga", "z8"}));
    EXPECT_EQ(front.showing, std::nullopt);
}

TEST_F(CopyCarFilesTest, NamesTheFileItCannotCopyAndHidesTheNotice) {
    WriteFile(temp / "from\\car.ini", "new");
    MakeFolders(temp / "game");
    LockedFile lock(temp / "from\\car.ini");
    try {
        CopyCarFiles(HeldFolder(temp / "from"), HeldFolder(temp / "game"), gameFiles, "f50");
        FAIL() << "no error";
    } catch (const SystemError& error) {
        EXPECT_NE(std::string(error.what()).find("\"" + temp / "from\\car.ini" + "\""), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(front.showing, std::nullopt);
}

TEST_F(CopyCarFilesTest, FromAnEmptyFolderStillHidesTheNotice) {
    MakeFolders(temp / "cardata\\blank");
    MakeFolders(temp / "game");
    ShowProgress(Step::ApplyingChanges);
    CopyCarFiles(HeldFolder(temp / "cardata\\blank"), HeldFolder(temp / "game"), gameFiles, "z8");
    EXPECT_EQ(front.showing, std::nullopt);
    EXPECT_EQ(host.pumps, 0);
}

}  // namespace
