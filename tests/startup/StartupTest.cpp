/*
 * Tests the start-up decision table, the path builders over the global folder variables, the
 * search for the game CD on other drives and the splitting of the command line. It also tests the
 * game checks run by EnsureGameCd and Main. Drive queries are passed in as lambdas, so the search
 * runs without real drives. The FakeHost records every message box, plays back queued answers and
 * counts program endings. Tests where the program ends expect ProgramEnded to be thrown.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "startup/CommandLine.h"
#include "startup/GameInstall.h"
#include "startup/mMain.h"
#include "support/FakeHost.h"
#include "support/RegistrySandbox.h"
#include "support/TempFolder.h"

namespace {

struct DecisionCase {
    const char* name;
    bool databaseComplete;
    const char* arguments;
    // None leaves no cardata, Folder makes it a folder, and PlainFile puts an ordinary file under
    // that name.
    enum { None, Folder, PlainFile } cardata;
    bool reconfigure;
    bool generate;
};

class DecideStartupTest : public testing::TestWithParam<DecisionCase> {};

TEST_P(DecideStartupTest, FollowsTheDecisionTable) {
    const DecisionCase& c = GetParam();
    TempFolder app;
    // Only the existence of the three files matters, so they are written empty.
    if (c.databaseComplete)
        for (const char* file : {"vantrell.assoc.cfg", "vantrell.car.cfg", "vantrell.base.cfg"}) WriteFile(app / file, "");
    if (c.cardata == DecisionCase::Folder) MakeFolders(app / "cardata");
    if (c.cardata == DecisionCase::PlainFile) WriteFile(app / "cardata", "");
    // Reconfigure follows a missing database file or the -config word. Generation follows
    // reconfiguration or a missing car store. A plain file named cardata counts as a store that is
    // present.
    StartupDecisions decisions = DecideStartup(app.Path(), c.arguments);
    EXPECT_EQ(decisions.reconfigure, c.reconfigure);
    EXPECT_EQ(decisions.generate, c.generate);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecideStartupTest,
    testing::Values(DecisionCase{"FirstRun", false, "", DecisionCase::None, true, true},
                    DecisionCase{"FileMissing", false, "", DecisionCase::Folder, true, true},
                    DecisionCase{"Config", true, "-config", DecisionCase::Folder, true, true},
                    DecisionCase{"ConfigAmongOthers", true, "x -config y", DecisionCase::Folder, true, true},
                    DecisionCase{"UpperCase", true, "-CONFIG", DecisionCase::Folder, false, false},
                    DecisionCase{"Slash", true, "/config", DecisionCase::Folder, false, false},
                    DecisionCase{"Longer", true, "-configure", DecisionCase::Folder, false, false},
                    DecisionCase{"Glued", true, "x-config", DecisionCase::Folder, false, false},
                    DecisionCase{"StoreMissing", true, "", DecisionCase::None, false, true},
                    DecisionCase{"StoreIsAPlainFile", true, "", DecisionCase::PlainFile, false, false},
                    DecisionCase{"Settled", true, "", DecisionCase::Folder, false, false}),
    [](const testing::TestParamInfo<DecisionCase>& info) { return std::string(info.param.name); });

TEST(DecideStartup, HiddenDatabaseFileCountsAsMissing) {
    TempFolder app;
    for (const char* file : {"vantrell.assoc.cfg", "vantrell.car.cfg", "vantrell.base.cfg"}) WriteFile(app / file, "");
    MakeFolders(app / "cardata");
    // A database file that exists but is hidden still triggers reconfiguration.
    SetFileAttributesA((app / "vantrell.car.cfg").c_str(), FILE_ATTRIBUTE_HIDDEN);
    EXPECT_TRUE(DecideStartup(app.Path(), "").reconfigure);
}

TEST(AppDirFromFolder, EndsWithExactlyOneBackslash) {
    EXPECT_EQ(AppDirFromFolder("C:\\Program Files\\Vantrell"), "C:\\Program Files\\Vantrell\\");
    EXPECT_EQ(AppDirFromFolder("D:\\"), "D:\\");
}

// The globals are set directly, and each builder reads them when called.
TEST(GameInstall, CarFolderPathsJoinTheFolderFacts) {
    gGameDir = "C:\\Game\\";
    gCdDrive = "D:\\";
    gAppDir = "C:\\Vantrell\\";
    EXPECT_EQ(GameProgram(), "C:\\Game\\NFSHP2.exe");
    EXPECT_EQ(GameCarFolder("f50"), "C:\\Game\\cars\\f50");
    EXPECT_EQ(CdCarsFolder(), "D:\\Cars");
    // The expected strings fix the case of each folder exactly: "Cars" for CdCarsFolder, "cars"
    // for CdCarFolder and GameCarFolder.
    EXPECT_EQ(CdCarFolder("f50"), "D:\\cars\\f50");
    EXPECT_EQ(CarStoreFolder(), "C:\\Vantrell\\cardata");
    EXPECT_EQ(CarDataFolder("car01234"), "C:\\Vantrell\\cardata\\car01234");
}

struct DriveCase {
    const char* name;
    const char* registryDrive;
    const char* present;  // drive letters that exist
    const char* network;  // of those, the network drives
    const char* holding;  // of those, the ones whose root holds the CD
    const char* chosen;
};

class FindCdInOtherDriveTest : public testing::TestWithParam<DriveCase> {};

TEST_P(FindCdInOtherDriveTest, ChoosesTheFirstLocalDriveHoldingTheCd) {
    const DriveCase& c = GetParam();
    DWORD present = 0;
    // Builds a drive mask laid out as GetLogicalDrives returns it: bit 0 for A, bit 2 for C, and
    // so on.
    for (const char* letter = c.present; *letter; ++letter) present |= DWORD{1} << (*letter - 'A');
    std::vector<std::string> tested;
    // Matches a root by its first letter against upper-case lists, so the roots tried are expected
    // in upper case.
    auto in = [](const char* letters, const std::string& root) { return std::strchr(letters, root[0]) != nullptr; };
    // Network drives report DRIVE_REMOTE and every other drive reports DRIVE_CDROM. Every root
    // tested for the CD is recorded.
    std::string chosen = FindCdInOtherDrive(
        c.registryDrive, present,
        [&](const std::string& root) -> UINT { return in(c.network, root) ? DRIVE_REMOTE : DRIVE_CDROM; },
        [&](const std::string& root) {
            tested.push_back(root);
            return in(c.holding, root);
        });
    EXPECT_EQ(chosen, c.chosen);
    // A, B, network drives and drives absent from the mask must never be tested.
    for (const std::string& root : tested) {
        EXPECT_TRUE(in(c.present, root)) << root << " does not exist";
        EXPECT_FALSE(in("AB", root) || in(c.network, root)) << root << " must not be tested";
    }
}

// Drives are scanned in letter order, so in FirstOfTwo E wins over G. The registry drive is
// skipped even when it holds the CD, and its letter is compared regardless of case. With no
// registry drive, D itself can be chosen. Finding nothing gives an empty string.
INSTANTIATE_TEST_SUITE_P(
    Drives, FindCdInOtherDriveTest,
    testing::Values(DriveCase{"AnotherLetter", "D:\\", "CDE", "", "E", "E:\\"},
                    DriveCase{"FirstOfTwo", "D:\\", "CDEG", "", "GE", "E:\\"},
                    DriveCase{"NetworkDriveSkipped", "D:\\", "CDEF", "E", "EF", "F:\\"},
                    DriveCase{"FloppiesSkipped", "D:\\", "ABCD", "", "AB", ""},
                    DriveCase{"RegistryDriveNotTestedAgain", "D:\\", "CD", "", "D", ""},
                    DriveCase{"RegistryLetterInLowerCase", "d:\\", "CD", "", "D", ""},
                    DriveCase{"MissingDriveSkipped", "D:\\", "CD", "", "E", ""},
                    DriveCase{"NoRegistryDrive", "", "CDE", "", "D", "D:\\"},
                    DriveCase{"NoCdAnywhere", "D:\\", "CDEFZ", "", "", ""}),
    [](const testing::TestParamInfo<DriveCase>& info) { return std::string(info.param.name); });

// The first word is dropped, quoted or not, along with the spaces after it; a line with nothing
// else gives "".
TEST(ArgumentsOf, DropsTheProgramName) {
    EXPECT_EQ(ArgumentsOf("vantrell.exe -config"), "-config");
    EXPECT_EQ(ArgumentsOf("\"C:\\Program Files\\Vantrell\\vantrell.exe\"  x -config y"), "x -config y");
    EXPECT_EQ(ArgumentsOf("\"C:\\a b\\vantrell.exe\""), "");
    EXPECT_EQ(ArgumentsOf("vantrell.exe"), "");
}

class GameEnvironmentTest : public testing::Test {
protected:
    void SetUp() override {
        WriteFile(game / "NFSHP2.exe", "game");
        // Both CD globals point at the CD folder, which stays without the game program until
        // InsertCd writes it.
        gRegistryCdDrive = gCdDrive = cd.Path();
    }
    void InsertCd() { WriteFile(cd / "NFSHP2.exe", "cd"); }
    // The expected prompt is compared verbatim, CRLF pairs included.
    std::string CdPrompt() const {
        return "The NFS Hot Pursuit 2 CD is not in your CD Drive (" + cd.Path() +
               ").\r\n\r\nPlease insert it now and click on OK to continue or Cancel to exit.";
    }

    FakeHost host;
    RegistrySandbox registry;
    TempFolder game, cd, app;
};

TEST_F(GameEnvironmentTest, CdPresentPassesWithoutAsking) {
    InsertCd();
    EnsureGameCd();
    EXPECT_TRUE(host.asked.empty());
}

TEST_F(GameEnvironmentTest, CdPromptRepeatsUntilTheCdIsThere) {
    // The CD appears during the second prompt, so the check after its OK succeeds and no third
    // prompt comes.
    host.answers = {IDOK, IDOK};
    host.onAsk = [&](const AskedMessage&) {
        if (host.asked.size() == 2) InsertCd();
    };
    EnsureGameCd();
    ASSERT_EQ(host.asked.size(), 2u);
    EXPECT_EQ(host.asked[0].text, CdPrompt());
    EXPECT_EQ(host.asked[0].title, "Insert NFS HP2 CD");
    EXPECT_EQ(host.asked[0].style, static_cast<UINT>(MB_OKCANCEL | MB_ICONINFORMATION));
}

TEST_F(GameEnvironmentTest, CdMarkedHiddenCountsAsMissing) {
    InsertCd();
    SetFileAttributesA((cd / "NFSHP2.exe").c_str(), FILE_ATTRIBUTE_HIDDEN);
    // A hidden program on the CD counts as missing, so the check does not pass and the program
    // ends.
    EXPECT_THROW(EnsureGameCd(), ProgramEnded);
}

TEST_F(GameEnvironmentTest, MissingGameKeyEndsTheProgram) {
    // Nothing is registered here, so Main stops after the single message.
    EXPECT_THROW(Main(app.Path(), ""), ProgramEnded);
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].text, "NFS Hot Pursuit 2 doesn't appear to be installed on this computer.");
    EXPECT_EQ(host.asked[0].title, "Error");
    EXPECT_EQ(host.asked[0].style, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
}

TEST_F(GameEnvironmentTest, CorruptInstallationIsToldAndStartupGoesOn) {
    // The registered folder lacks the game program. The corruption notice does not stop start-up,
    // which goes on to the CD prompt.
    registry.SetGame(game.Path() + "elsewhere\\", cd.Path());
    EXPECT_THROW(Main(app.Path(), ""), ProgramEnded);  // Cancel in the CD prompt
    ASSERT_EQ(host.asked.size(), 2u);
    EXPECT_EQ(host.asked[0].text, "The NFS Hot Pursuit 2 installation appears to be corrupt. Please reinstall it.");
    EXPECT_EQ(host.asked[1].text, CdPrompt());
}

TEST_F(GameEnvironmentTest, InstallDirWithoutBackslashIsCorrupt) {
    // The folder exists and holds the program, yet the missing final backslash alone makes it
    // corrupt. gGameDir keeps the value exactly as read.
    std::string withoutBackslash = game.Path().substr(0, game.Path().size() - 1);
    registry.SetGame(withoutBackslash, cd.Path());
    EXPECT_THROW(Main(app.Path(), ""), ProgramEnded);
    EXPECT_EQ(host.asked[0].text, "The NFS Hot Pursuit 2 installation appears to be corrupt. Please reinstall it.");
    EXPECT_EQ(gGameDir, withoutBackslash);
}

TEST_F(GameEnvironmentTest, MissingCdDriveValueShowsEmptyParentheses) {
    // Only the install folder is registered. With no CD drive value, the prompt shows empty
    // parentheses, and the single message shows the install check passed.
    registry.SetText("SOFTWARE\\EA Games\\Need For Speed Hot Pursuit 2", "Install Dir", game.Path());
    EXPECT_THROW(Main(app.Path(), ""), ProgramEnded);
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_NE(host.asked[0].text.find("CD Drive ()."), std::string::npos);
}

TEST_F(GameEnvironmentTest, CancelledCdPromptTouchesNoFile) {
    registry.SetGame(game.Path(), cd.Path());
    // -config would reconfigure, but the cancelled prompt ends the run before any file is written:
    // the app folder stays empty and the program ends exactly once.
    EXPECT_THROW(Main(app.Path(), "-config"), ProgramEnded);
    EXPECT_EQ(host.endings, 1);
    EXPECT_TRUE(FilesIn(app.Path()).empty());
    EXPECT_FALSE(Exists(app / "cardata"));
}

}  // namespace
