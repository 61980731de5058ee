#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "app/StartupArguments.h"
#include "app/mMain.h"
#include "database/CarDatabase.h"
#include "game/GameInstall.h"
#include "operations/Apply.h"
#include "operations/CarFolderCheck.h"
#include "support/EndStartup.h"
#include "support/FakeHost.h"
#include "support/OwnWindows.h"
#include "support/RegistrySandbox.h"
#include "support/SampleGame.h"
#include "support/StatusNotices.h"
#include "support/TempFolder.h"
#include "ui/frmMain.h"
#include "ui/frmStatus.h"

namespace {

// Counts every About box that start-up shows and closes it with a click on its
// background, from a thread timer that fires inside the box's own event loop.
int gAboutBoxesShown = 0;
HWND gAboutOwner = nullptr;

void CALLBACK CloseAboutBox(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = OwnWindowWithCaption("About...");
    if (!box || !IsWindowVisible(box)) return;
    ++gAboutBoxesShown;
    gAboutOwner = GetWindow(box, GW_OWNER);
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

// The sample game found through the registry, its CD in the drive, and a
// timer that closes every About box that start-up shows.
class StartupRunTest : public testing::Test {
protected:
    void SetUp() override {
        WriteFile(game / "NFSHP2.exe", "game");
        WriteFile(cd / "NFSHP2.exe", "game");
        WriteFile(cd / "Cars\\f50\\car.ini", "stock");
        WriteFile(cd / "Cars\\xkr\\car.ini", "stock");
        registry.SetGame(game.Path(), cd.Path());
        timer = SetTimer(nullptr, 0, 10, CloseAboutBox);
    }
    void TearDown() override {
        KillTimer(nullptr, timer);
        EndStartup();
    }

    FakeHost host;
    RegistrySandbox registry;
    TempFolder game, cd, app;
    UINT_PTR timer = 0;
};

class AboutAtStartupTest : public StartupRunTest, public testing::WithParamInterface<StartupCase> {};

TEST_P(AboutAtStartupTest, FollowsOnlyAReconfiguration) {
    const StartupCase& c = GetParam();
    if (c.databaseComplete) {
        Main(app.Path(), "");  // a first run lays out the database
        EndStartup();
    }
    if (!c.carStore) RemoveTree(app / "cardata");
    gAboutBoxesShown = 0;
    gAboutOwner = nullptr;

    Main(app.Path(), c.arguments);

    EXPECT_EQ(gAboutBoxesShown, c.aboutShown ? 1 : 0);
    if (c.aboutShown) {
        EXPECT_EQ(gAboutOwner, MainWindowHandle());
    }
    EXPECT_TRUE(Exists(app / "cardata"));
    EXPECT_TRUE(host.asked.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AboutAtStartupTest,
    testing::Values(StartupCase{"FirstRun", false, false, "", true},
                    StartupCase{"Config", true, true, "-config", true},
                    StartupCase{"OnlyTheCarStoreMissing", true, false, "", false},
                    StartupCase{"Settled", true, true, "", false}),
    [](const testing::TestParamInfo<StartupCase>& info) { return std::string(info.param.name); });

struct PackageCase {
    const char* name;
    const char* arguments;  // %1 and %2 stand for two packages' paths
    std::vector<std::string> added;
    bool aboutShown;
    // How each box ends, in order: a missing path or a folder is named and
    // refused, all of one start in one box.
    std::vector<std::string> refusals = {};
};

class PackagesAtStartupTest : public StartupRunTest, public testing::WithParamInterface<PackageCase> {};

std::string WithPackages(std::string arguments) {
    for (auto [mark, package] : {std::pair{"%1", "Falcon GT Street.vtz"}, std::pair{"%2", "bsdtar-dot.vtz"}})
        for (std::size_t at = arguments.find(mark); at != std::string::npos; at = arguments.find(mark))
            arguments.replace(at, 2, FixturePath(std::string("addon\\") + package));
    return arguments;
}

// Packages named on the command line are added once start-up is done, as if
// dropped on the main window; other arguments keep their meaning.
TEST_P(PackagesAtStartupTest, AreAddedOnceTheMainWindowIsUp) {
    const PackageCase& c = GetParam();
    Main(app.Path(), "");
    EndStartup();
    int carsBefore = gCars.Count();
    gAboutBoxesShown = 0;

    Main(app.Path(), WithPackages(c.arguments));

    ASSERT_EQ(host.asked.size(), c.refusals.size());
    for (std::size_t at = 0; at < c.refusals.size(); ++at) {
        EXPECT_THAT(host.asked[at].text, testing::EndsWith(c.refusals[at]));
        EXPECT_EQ(host.asked[at].title, "Error");
    }
    std::vector<std::string> added;
    for (int k = carsBefore + 1; k <= gCars.Count(); ++k) added.push_back(gCars(k).Name);
    EXPECT_EQ(added, c.added);
    for (const std::string& name : c.added)
        EXPECT_NE(ReadFile(app / "vantrell.car.cfg").find(name + "\r\n"), std::string::npos) << name;
    EXPECT_EQ(gAboutBoxesShown, c.aboutShown ? 1 : 0);
    ASSERT_NE(MainWindowHandle(), nullptr);
    EXPECT_TRUE(IsWindowVisible(MainWindowHandle()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackagesAtStartupTest,
    testing::Values(PackageCase{"OnePackage", "\"%1\"", {"Falcon GT Street"}, false},
                    PackageCase{"TwoPackagesInOrder", "\"%1\" \"%2\"", {"Falcon GT Street", "Dot Car"}, false},
                    PackageCase{"WithConfigAfter", "\"%1\" -config", {"Falcon GT Street"}, true},
                    PackageCase{"WithConfigBefore", "-config \"%2\"", {"Dot Car"}, true},
                    PackageCase{"NotExistingFiles",
                                "x \"C:\\no such folder\\car.vtz\"",
                                {},
                                false,
                                {"\\x\" was not found.\r\n\r\n\"C:\\no such folder\\car.vtz\" was not found."}},
                    PackageCase{"AFolder", "\"C:\\windows\"", {}, false,
                                {"\"C:\\windows\" is a folder, not a car package."}},
                    PackageCase{"APipe", "\"%1\" \\\\.\\pipe\\car", {"Falcon GT Street"}, false,
                                {"\"\\\\.\\pipe\\car\" was not taken: it is not the full path of a file on a drive or a "
                                 "network share."}}),
    [](const testing::TestParamInfo<PackageCase>& info) { return std::string(info.param.name); });

// A downloaded file whose name holds " -config " is a package like any other:
// the database keeps its cars. So is one whose name the code page cannot hold
// (fullwidth quotes, which best fit would make real ones).
TEST_F(StartupRunTest, NamesOnTheCommandLineAreWordsOfTheirOwn) {
    Main(app.Path(), "");
    EndStartup();
    Main(app.Path(), "\"" + FixturePath("addon\\bsdtar-dot.vtz") + "\"");
    EndStartup();
    int carsBefore = gCars.Count();
    gAboutBoxesShown = 0;
    TempFolder downloads;
    CopyFileA(FixturePath("addon\\Falcon GT Street.vtz").c_str(), (downloads / "Night -config Runner.vtz").c_str(), FALSE);
    CopyFileToUtf8Path(FixturePath("addon\\Falcon GT Street.vtz"),
                       downloads / "Night \xEF\xBC\x82-config\xEF\xBC\x82 Runner.vtz");
    std::wstring folder(downloads.Path().begin(), downloads.Path().end());

    Main(app.Path(), ReadStartupArguments(L"vantrell.exe \"" + folder + L"Night -config Runner.vtz\" \"" + folder +
                                          L"Night \xFF02-config\xFF02 Runner.vtz\""));

    EXPECT_EQ(gAboutBoxesShown, 0) << "no reconfiguration";
    ASSERT_EQ(gCars.Count(), carsBefore + 2);
    EXPECT_EQ(gCars(carsBefore).Name, "Dot Car") << "the cars added before stay listed";
    EXPECT_EQ(gCars(carsBefore + 1).Name, "Falcon GT Street");
    EXPECT_EQ(gCars(carsBefore + 2).Name, "Falcon GT Street");
    EXPECT_TRUE(host.asked.empty()) << host.asked[0].text;
    RemoveUtf8Tree(downloads.Path());  // a name the ANSI calls cannot remove
}

// The game installed with its car folders, and no CD in any drive.
class NoDiscTest : public StartupRunTest {
protected:
    void SetUp() override {
        StartupRunTest::SetUp();
        DeleteFileA((cd / "NFSHP2.exe").c_str());
        for (const std::string folder : {"f50", "xkr"})
            WriteFile(game / ("cars\\" + folder + "\\car.ini"), "installed " + folder);
    }
    std::map<std::string, std::string> GameCar(const std::string& folder) const {
        return FolderContents(game / ("cars\\" + folder));
    }
};

// Yes takes the stock cars from the game's folders: the database and the kept
// copy come from them, and Apply needs no CD, to an add-on and back.
TEST_F(NoDiscTest, AFirstStartTakesTheGameFoldersOnYesAndAppliesWithoutTheCd) {
    gAboutBoxesShown = 0;
    host.answers = {IDYES};
    Main(app.Path(), "");
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].title, "No Game CD");
    EXPECT_EQ(host.asked[0].style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_THAT(host.asked[0].text, testing::HasSubstr("not found in drive " + cd.Path() + "."));
    EXPECT_THAT(host.asked[0].text, testing::HasSubstr("\"" + game / "cars\""));
    ASSERT_EQ(gPlaceholders.Count(), 2);
    EXPECT_EQ(gAboutBoxesShown, 1);
    for (const std::string folder : {"f50", "xkr"})
        EXPECT_EQ(FolderContents(app / ("stockcars\\" + folder)), GameCar(folder)) << folder;

    WriteFile(app / "cardata\\car00001\\car.ini", "add-on");
    WriteFile(app / "cardata\\car00001\\skin.tga", "add-on skin");
    gCars.Add({"Falcon", "me", "f50", "car00001"});
    int f50 = PlaceholderIndex("f50");
    short stock = gPlaceholders(f50).CarIndex;
    gPlaceholders(f50).CarIndex = static_cast<short>(gCars.Count());
    ApplyChanges();
    EXPECT_EQ(GameCar("f50"), (std::map<std::string, std::string>{{"car.ini", "add-on"}, {"skin.tga", "add-on skin"}}));
    gPlaceholders(f50).CarIndex = stock;
    ApplyChanges();
    EXPECT_EQ(GameCar("f50"), (std::map<std::string, std::string>{{"car.ini", "installed f50"}}));
    EXPECT_EQ(host.asked.size(), 1u) << "no CD prompt";
}

// No leads to the CD prompt as before; Cancel there ends with nothing written.
TEST_F(NoDiscTest, NoLeadsToTheCdPromptAndCancelWritesNothing) {
    host.answers = {IDNO, IDCANCEL};
    EXPECT_THROW(Main(app.Path(), ""), ProgramEnded);
    ASSERT_EQ(host.asked.size(), 2u);
    EXPECT_EQ(host.asked[0].title, "No Game CD");
    EXPECT_EQ(host.asked[1].title, "Insert NFS HP2 CD");
    EXPECT_TRUE(FilesIn(app.Path()).empty());
    EXPECT_TRUE(FoldersIn(app.Path()).empty());
}

// Nothing to take: the CD prompt comes at once.
TEST_F(NoDiscTest, AsksNothingWhenTheGameFoldersCannotServe) {
    struct Case {
        const char* name;
        std::function<void(const TempFolder& game)> spoil;
    };
    for (const Case& c : {Case{"GameProgramMissing", [](const TempFolder& g) { DeleteFileA((g / "NFSHP2.exe").c_str()); }},
                          Case{"CarsFolderEmpty", [](const TempFolder& g) {
                                   WriteFile(g / "NFSHP2.exe", "game");
                                   RemoveTree(g / "cars");
                                   MakeFolders(g / "cars");
                               }}}) {
        SCOPED_TRACE(c.name);
        c.spoil(game);
        host.asked.clear();
        host.answers = {IDCANCEL};
        EXPECT_THROW(Main(app.Path(), ""), ProgramEnded);
        ASSERT_FALSE(host.asked.empty());
        EXPECT_EQ(host.asked.back().title, "Insert NFS HP2 CD");
        EXPECT_FALSE(Exists(app / "stockcars"));
    }
}

// A database made before there was a kept copy gets one from the CD at the
// next start, with a notice counting the cars, and asks nothing.
TEST_F(StartupRunTest, AnExistingDatabaseGetsItsKeptCopyAtTheNextStart) {
    Main(app.Path(), "");
    EndStartup();
    RemoveTree(app / "stockcars");
    std::vector<std::string> notices;
    host.onPump = [&] {
        std::string text = ShownNotice();
        if (!text.empty() && (notices.empty() || notices.back() != text)) notices.push_back(text);
    };
    Main(app.Path(), "");
    EXPECT_THAT(notices, testing::IsSupersetOf({"Keeping a copy of stock car 1 of 2...",
                                                "Keeping a copy of stock car 2 of 2..."}));
    EXPECT_EQ(ReadFile(app / "stockcars\\xkr\\car.ini"), "stock");
    EXPECT_TRUE(host.asked.empty());
}

// Made with the CD, the database and the kept copy serve once the CD is gone:
// start, Apply and Check ask for nothing.
TEST_F(StartupRunTest, WithoutTheCdLaterStartApplyAndCheckUseTheKeptCopy) {
    WriteFile(game / "cars\\f50\\car.ini", "stock");
    WriteFile(game / "cars\\xkr\\car.ini", "stock");
    Main(app.Path(), "");
    EndStartup();
    EXPECT_EQ(ReadFile(app / "stockcars\\f50\\car.ini"), "stock");
    DeleteFileA((cd / "NFSHP2.exe").c_str());
    RemoveTree(cd / "Cars");

    Main(app.Path(), "");
    ASSERT_NE(MainWindowHandle(), nullptr);
    gAppliedPlaceholders(1).CarIndex = 2;  // the folder as another car left it
    ApplyChanges();
    EXPECT_EQ(ReadFile(game / "cars\\f50\\car.ini"), "stock");
    EXPECT_THAT(CheckCarFolders([] { return true; }), testing::Optional(testing::IsEmpty()));
    WriteFile(game / "cars\\xkr\\car.ini", "changed");
    std::vector<CarFolderFinding> findings = CheckCarFolders([] { return true; }).value();
    ASSERT_EQ(findings.size(), 1u);
    RepairCarFolders(findings);
    EXPECT_EQ(ReadFile(game / "cars\\xkr\\car.ini"), "stock");
    EXPECT_TRUE(host.asked.empty());
}

}  // namespace

// The test prefix maps M: as an empty CD-ROM drive when it is made; the test
// puts a game CD there for its own run.
class CdInDriveM {
public:
    CdInDriveM() {
        WriteFile(kRoot + std::string("NFSHP2.exe"), "game");
        WriteFile(kRoot + std::string("Cars\\f50\\car.ini"), "stock f50 from M");
        WriteFile(kRoot + std::string("Cars\\xkr\\car.ini"), "stock xkr from M");
    }
    ~CdInDriveM() {
        DeleteFileA((kRoot + std::string("NFSHP2.exe")).c_str());
        RemoveTree(kRoot + std::string("Cars"));
    }
    static constexpr char kRoot[] = "M:\\";
};

// Counts the searches through every drive for the CD.
class DriveCountingHost : public FakeHost {
public:
    int driveSearches = 0;
    DWORD LogicalDrives() override {
        ++driveSearches;
        return FakeHost::LogicalDrives();
    }
};

// The CD at another letter than the registry names: start-up asks nothing,
// says which drive it uses, builds the database from that CD, and Apply
// copies the stock files from there.
TEST(GameCdInAnotherDrive, StartupAndApplyUseTheDriveFound) {
    ASSERT_EQ(GetDriveTypeA("M:\\"), static_cast<UINT>(DRIVE_CDROM)) << "the test prefix maps M: as a CD-ROM drive";
    ASSERT_EQ(GetDriveTypeA("N:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
    CdInDriveM cd;
    TempFolder game, app;
    WriteFile(game / "NFSHP2.exe", "game");
    WriteFile(game / "cars\\f50\\car.ini", "changed by an earlier apply");
    WriteFile(game / "cars\\xkr\\car.ini", "stock");
    RegistrySandbox registry;
    registry.SetGame(game.Path(), "N:\\");
    DriveCountingHost host;
    host.realDrives = true;
    std::vector<std::string> notices;
    host.onPump = [&] {
        std::string text = ShownNotice();
        if (!text.empty() && (notices.empty() || notices.back() != text)) notices.push_back(text);
    };
    UINT_PTR timer = SetTimer(nullptr, 0, 10, CloseAboutBox);

    Main(app.Path(), "");
    KillTimer(nullptr, timer);

    EXPECT_TRUE(host.asked.empty());
    EXPECT_EQ(gCdDrive, "M:\\");
    EXPECT_EQ(gRegistryCdDrive, "N:\\");
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.front(), "Using the NFS HP2 CD in drive M:\\.");
    ASSERT_EQ(gPlaceholders.Count(), 2);
    EXPECT_EQ(gPlaceholders(1).Folder, "f50");

    // The game's f50 folder was last built with another car: Apply rebuilds it.
    gAppliedPlaceholders(1).CarIndex = 2;
    ApplyChanges();
    EXPECT_EQ(ReadFile(game / "cars\\f50\\car.ini"), "stock f50 from M");
    EXPECT_TRUE(host.asked.empty());

    // An Apply of several placeholders looks through no drive at all.
    gAppliedPlaceholders(1).CarIndex = 2;
    gAppliedPlaceholders(2).CarIndex = 1;
    host.driveSearches = 0;
    ApplyChanges();
    EXPECT_EQ(host.driveSearches, 0) << "the stock files come from the kept copy";
    EXPECT_EQ(ReadFile(game / "cars\\xkr\\car.ini"), "stock xkr from M");
    EXPECT_TRUE(host.asked.empty());

    EndStartup();
}
