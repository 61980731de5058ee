/*
 * Checks that car database generation turns the CD's stock car folders into three text files and
 * an empty "cardata\blank" store in the application folder. It also checks that loading reads
 * those files back into the global one-based tables, and that a damaged file stops both loading
 * and start-up. SetUp points the globals gAppDir and gCdDrive into a fresh temporary folder, and
 * each test lays out a fake CD there. The test then calls GenerateCarDatabase, LoadCarDatabase or
 * Main and compares the bytes on disk or the table contents. One test hooks the file-step listener
 * to abort generation at each successive step in turn. FakeHost records what the program asks the
 * user, in host.asked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "app/mMain.h"
#include "database/CarDatabase.h"
#include "database/DataFolder.h"
#include "game/GameInstall.h"
#include "game/StockCars.h"
#include "platform/FileSteps.h"
#include "support/FakeHost.h"
#include "support/RegistrySandbox.h"
#include "support/TempFolder.h"
#include "support/Texts.h"
#include "ui/frmMain.h"

namespace {

// The 24 folder names these tests treat as stock cars. ListedStockFolders filters the CD listing
// against them, so entries such as traffic, z8old and readme.txt drop out.
const std::vector<std::string> kStockFolders = {
    "911t", "barch",   "carrgt", "cl55amg",  "clkgtr", "cobrar", "corvz06", "crnvic",
    "diablovt", "elise", "f1",   "f1lm",     "f50",    "hsvcgts", "m5",     "modenas",
    "murcie", "speedstr", "ts50", "vanq",    "viprgts", "vx220",  "xkr",     "z8"};

class CarDatabaseTest : public testing::Test {
protected:
    // Both globals end in a backslash because the tests join names to them by plain concatenation,
    // as in gAppDir + "vantrell.base.cfg". The temp member already exists here, since fixture
    // members are built before SetUp runs.
    void SetUp() override {
        gAppDir = temp / "app\\";
        gCdDrive = temp / "cd\\";
        // The app folder and the CD's Cars folder are made even for tests that lay out nothing
        // else, so generation always has a place to write and a folder to list.
        MakeFolders(temp / "app");
        MakeFolders(temp / "cd\\Cars");
    }

    // The CD's car folder: every stock car, some in capitals, among other entries.
    void LayOutCd() {
        for (const std::string& folder : kStockFolders) {
            // Three folders are spelled in capitals on the CD, so the generated files must show
            // lowered names. Each car.viv holds the folder's own name as its content.
            std::string onCd = folder == "z8" ? "Z8" : folder == "vanq" ? "Vanq" : folder == "f50" ? "F50" : folder;
            WriteFile(gCdDrive + "Cars\\" + onCd + "\\car.viv", folder);
        }
        // The distractors are a non-stock folder, a folder whose name begins with a stock name,
        // and a plain file. None of them may reach the generated files.
        MakeFolders(gCdDrive + "Cars\\traffic");
        MakeFolders(gCdDrive + "Cars\\z8old");
        WriteFile(gCdDrive + "Cars\\readme.txt", "not a car");
    }

    // The stock folders as the system lists the CD's car folder, lower case.
    std::vector<std::string> ListedStockFolders() {
        std::vector<std::string> folders;
        // The expected order comes from the system's own listing rather than kStockFolders,
        // because the generated numbering follows that listing.
        for (const FolderEntry& entry : ListFolder(gCdDrive + "Cars")) {
            std::string name = Lower(entry.name);
            if (std::count(kStockFolders.begin(), kStockFolders.end(), name)) folders.push_back(name);
        }
        return folders;
    }

    std::string App(const std::string& name) { return ReadFile(gAppDir + name); }

    FakeHost host;
    TempFolder temp;
};

// A car file that already holds an add-on record is replaced outright: the expected car file holds
// only the 24 stock records.
TEST_F(CarDatabaseTest, GeneratesTheFilesFromTheCdsStockFolders) {
    LayOutCd();
    WriteFile(gAppDir + "vantrell.car.cfg", "Old add-on\r\nme\r\nz8\r\ncar00001\r\n");
    GenerateCarDatabase(CdCarsFolder());

    // The count line carries a space on each side of the number, as in "phcount= 24 ".
    std::string base = "phcount= 24 \r\n", cars, assignment;
    std::vector<std::string> folders = ListedStockFolders();
    ASSERT_EQ(folders.size(), 24u);
    // Stock car k is assigned to placeholder k. If the listing starts with 911t, the files get
    // "ph1=911t", a four-line record (name, EA, 911t, blank) and "911t=1".
    for (std::size_t k = 1; k <= folders.size(); ++k) {
        const std::string& folder = folders[k - 1];
        base += "ph" + std::to_string(k) + "=" + folder + "\r\n";
        cars += StockCarName(folder) + "\r\nEA\r\n" + folder + "\r\nblank\r\n";
        assignment += folder + "=" + std::to_string(k) + "\r\n";
    }
    // The base file ends with an empty line.
    base += "\r\n";
    EXPECT_EQ(App("vantrell.base.cfg"), base);
    EXPECT_EQ(App("vantrell.car.cfg"), cars);
    EXPECT_EQ(App("vantrell.assoc.cfg"), assignment);
    // There is 1 count line, 24 ph lines and the empty line, giving 26. Four lines for each of 24
    // cars gives 96, and there is one assignment per placeholder.
    EXPECT_EQ(LineCount(base), 26);
    EXPECT_EQ(LineCount(cars), 96);
    EXPECT_EQ(LineCount(assignment), 24);
    EXPECT_TRUE(Exists(gAppDir + "cardata\\blank"));

    // A second run over the same CD must give identical bytes, so generation rewrites the files
    // rather than appending to them.
    GenerateCarDatabase(CdCarsFolder());
    EXPECT_EQ(App("vantrell.base.cfg"), base);
    EXPECT_EQ(App("vantrell.car.cfg"), cars);
    EXPECT_EQ(App("vantrell.assoc.cfg"), assignment);
}

// One case gives the exact expected content of all three files; name becomes the suffix of the
// test name.
struct SmallCdCase {
    const char* name;
    const char* carFolder;  // the one stock car folder, as the CD spells it
    const char* base;
    const char* cars;
    const char* assignment;
};

class SmallCdTest : public CarDatabaseTest, public testing::WithParamInterface<SmallCdCase> {};

// The files byte for byte, written out here rather than built the way the program builds them.
TEST_P(SmallCdTest, GeneratesExactlyTheseBytes) {
    const SmallCdCase& given = GetParam();
    // The CD holds one stock folder plus the same non-stock folder and readme as the full layout.
    WriteFile(gCdDrive + "Cars\\" + given.carFolder + "\\car.viv", "stock");
    MakeFolders(gCdDrive + "Cars\\traffic");
    WriteFile(gCdDrive + "Cars\\readme.txt", "not a car");

    GenerateCarDatabase(CdCarsFolder());

    EXPECT_EQ(App("vantrell.base.cfg"), given.base);
    EXPECT_EQ(App("vantrell.car.cfg"), given.cars);
    EXPECT_EQ(App("vantrell.assoc.cfg"), given.assignment);
}

// One case has a capitalised folder that must come out lowered everywhere. In the other, a name
// led by digits must stay as written, for example "911t=1". The lambda names each instance after
// its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, SmallCdTest,
    testing::Values(SmallCdCase{"CapitalsAreLowered", "F50", "phcount= 1 \r\nph1=f50\r\n\r\n",
                                "Ferrari F50\r\nEA\r\nf50\r\nblank\r\n", "f50=1\r\n"},
                    SmallCdCase{"DigitsInTheName", "911t", "phcount= 1 \r\nph1=911t\r\n\r\n",
                                "Porsche 911 Turbo\r\nEA\r\n911t\r\nblank\r\n", "911t=1\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A cardata folder that already exists but holds only an add-on store is left alone: generation
// neither removes the store nor adds blank to it.
TEST_F(CarDatabaseTest, LeavesAStoreWithoutBlankAsItIs) {
    LayOutCd();
    MakeFolders(gAppDir + "cardata\\car01234");
    GenerateCarDatabase(CdCarsFolder());
    EXPECT_TRUE(Exists(gAppDir + "cardata\\car01234"));
    EXPECT_FALSE(Exists(gAppDir + "cardata\\blank"));
}

// A start cut short before any step of making the car store leaves no store
// or a whole one, and the next start makes it whole.
int gStepToFailAt = 0, gStepsSeen = 0;
// CutShort is a type of its own, so the catch below takes only the injected abort and lets real
// errors through.
struct CutShort {};
// The listener counts every file step and throws on the gStepToFailAt-th call. Since the counter
// reaches 1 on the first call, a target of 0 never throws.
void FailAtChosenStep(FileStep, const std::string&, const std::string&) {
    if (++gStepsSeen == gStepToFailAt) throw CutShort{};
}

TEST_F(CarDatabaseTest, TheCarStoreComesWholeOrNotAtAll) {
    LayOutCd();
    ListenToFileSteps(FailAtChosenStep);
    // The loop cuts at step 1, then step 2, and so on, until a whole run takes fewer steps than
    // the cut point.
    for (gStepToFailAt = 1;; ++gStepToFailAt) {
        // The store is removed each round so that every run has to build it from nothing.
        RemoveTree(gAppDir + "cardata");
        gStepsSeen = 0;
        try {
            GenerateCarDatabase(CdCarsFolder());
        } catch (const CutShort&) {
        }
        // If fewer steps were seen than the cut point, generation finished uncut, so every
        // possible cut has been tried.
        if (gStepsSeen < gStepToFailAt) break;  // no step left to cut short
        // After a cut, cardata must be either absent or already hold blank, never half made.
        EXPECT_EQ(Exists(gAppDir + "cardata"), Exists(gAppDir + "cardata\\blank")) << "cut before step " << gStepToFailAt;
        // The listener is detached so the recovery run cannot be cut, then re-attached for the
        // next round.
        ListenToFileSteps(nullptr);
        if (!Exists(gAppDir + "cardata")) GenerateCarDatabase(CdCarsFolder());  // the next start
        ListenToFileSteps(FailAtChosenStep);
        EXPECT_TRUE(Exists(gAppDir + "cardata\\blank")) << "cut before step " << gStepToFailAt;
    }
    ListenToFileSteps(nullptr);
    // The loop ends at one past the number of steps: with 6 steps it stops at 7. A final value
    // above 4 therefore proves that generation takes at least four steps, each of them cut once.
    EXPECT_GT(gStepToFailAt, 4);
}

// A CD with only a non-stock folder must fail with a runtime_error that names the quoted Cars
// path. The existing base file must keep its bytes.
TEST_F(CarDatabaseTest, RefusesACdWithoutStockCarsAndKeepsTheDatabase) {
    MakeFolders(gCdDrive + "Cars\\traffic");
    WriteFile(gAppDir + "vantrell.base.cfg", "phcount= 1 \r\nph1=z8\r\n\r\n");
    try {
        GenerateCarDatabase(CdCarsFolder());
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("\"" + gCdDrive + "Cars\" holds no stock car folder"),
                  std::string::npos);
    }
    EXPECT_EQ(App("vantrell.base.cfg"), "phcount= 1 \r\nph1=z8\r\n\r\n");
}

// After generation, placeholder i holds car i, and car i's base folder is placeholder i's folder.
// The applied copy equals the loaded table, so nothing is pending.
TEST_F(CarDatabaseTest, LoadsWhatGenerationWrote) {
    LayOutCd();
    GenerateCarDatabase(CdCarsFolder());
    LoadCarDatabase();
    ASSERT_EQ(gPlaceholders.Count(), 24);
    ASSERT_EQ(gCars.Count(), 24);
    for (int i = 1; i <= 24; ++i) {
        EXPECT_EQ(gPlaceholders(i).CarIndex, i);
        EXPECT_EQ(gCars(i).Base, gPlaceholders(i).Folder);
    }
    EXPECT_EQ(gAppliedPlaceholders, gPlaceholders);
    EXPECT_FALSE(HasPendingChanges());
}

TEST_F(CarDatabaseTest, LoadsHandEditedFilesAndTracksPendingChanges) {
    // Lines starting with "//" or "'" are skipped, so the commented "ph2=m5" does not count
    // against "ph2=f50".
    WriteFile(gAppDir + "vantrell.base.cfg", "// mine\r\nphcount= 2 \r\nph1=z8\r\n'ph2=m5\r\nph2=f50\r\n\r\n");
    WriteFile(gAppDir + "vantrell.car.cfg",
              "BMW Z8\r\nEA\r\nz8\r\nblank\r\nFerrari F50\r\nEA\r\nf50\r\nblank\r\nZ8 GT\r\nme\r\nz8\r\ncar00042\r\n");
    // The assignment file lists f50 before z8. Placeholder order still follows the ph numbers,
    // while CarIndex comes from these lines.
    WriteFile(gAppDir + "vantrell.assoc.cfg", "' f50 first\r\nf50=2\r\nz8=3\r\n");
    LoadCarDatabase();
    ASSERT_EQ(gPlaceholders.Count(), 2);
    EXPECT_EQ(gPlaceholders(1), (PlaceholderEntry{"z8", 3}));
    EXPECT_EQ(gPlaceholders(2), (PlaceholderEntry{"f50", 2}));
    // Car 3 is an add-on: author "me", base z8, store folder car00042.
    EXPECT_EQ(gCars(3), (CarEntry{"Z8 GT", "me", "z8", "car00042"}));

    // Pending changes come from comparing the current table with the applied one, not from a flag:
    // putting the old value back clears them.
    gPlaceholders(1).CarIndex = 1;
    EXPECT_TRUE(HasPendingChanges());
    gPlaceholders(1).CarIndex = 3;
    EXPECT_FALSE(HasPendingChanges());
}

TEST_F(CarDatabaseTest, ADamagedFileStopsLoadingAndLeavesTheTables) {
    LayOutCd();
    GenerateCarDatabase(CdCarsFolder());
    LoadCarDatabase();
    OneBasedTable<PlaceholderEntry> placeholders = gPlaceholders;
    OneBasedTable<CarEntry> cars = gCars;
    // "z8=25" names a car beyond the 24 loaded and leaves the other placeholders unassigned, so
    // loading must fail and name this file.
    WriteFile(gAppDir + "vantrell.assoc.cfg", "z8=25\r\n");
    try {
    LoadCarDatabase();
        FAIL() << "no error";
    } catch (const DatabaseError& error) {
        EXPECT_NE(std::string(error.what()).find("\"" + gAppDir + "vantrell.assoc.cfg\""), std::string::npos);
    }
    // A car file with two lines is not a whole number of four-line records.
    WriteFile(gAppDir + "vantrell.car.cfg", "BMW Z8\r\nEA\r\n");
    EXPECT_THROW(LoadCarList(), DatabaseError);
    // Both failures leave the placeholders, the applied copy and the cars exactly as the last good
    // load set them.
    EXPECT_EQ(gPlaceholders, placeholders);
    EXPECT_EQ(gAppliedPlaceholders, placeholders);
    EXPECT_EQ(gCars, cars);
}

// The file to damage, and the content it gets instead of the good one.
struct DamagedStartCase {
    const char* file;
    const char* content;
};

// This test does not use the fixture. It builds its own game, CD and app folders so it can run the
// whole start-up.
class DamagedDatabaseAtStartTest : public testing::TestWithParam<DamagedStartCase> {};

TEST_P(DamagedDatabaseAtStartTest, StartUpSaysSoOnceAndEndsWithoutTouchingAFile) {
    FakeHost host;
    RegistrySandbox registry;
    TempFolder game, cd, app;
    WriteFile(game / "NFSHP2.exe", "game");
    WriteFile(cd / "NFSHP2.exe", "cd");
    MakeFolders(cd / "Cars\\z8");
    // The game and CD folders are registered so that the only fault start-up meets is the damaged
    // file.
    registry.SetGame(game.Path(), cd.Path());
    // These are a consistent one-car database; the case's file gets its damaged content instead.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"vantrell.base.cfg", "phcount= 1 \r\nph1=z8\r\n\r\n"},
        {"vantrell.car.cfg", "BMW Z8\r\nEA\r\nz8\r\nblank\r\n"},
        {"vantrell.assoc.cfg", "z8=1\r\n"}};
    for (const auto& [name, content] : files)
        WriteFile(app / name, name == GetParam().file ? GetParam().content : content);
    MakeFolders(app / "cardata\\blank");

    // Main is called with the app path and an empty second argument, and must end through
    // ProgramEnded.
    EXPECT_THROW(Main(app.Path(), ""), ProgramEnded);
    // Exactly one question, titled Error, must be asked. It names the quoted damaged file and
    // mentions -config.
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].title, "Error");
    EXPECT_NE(host.asked[0].text.find("\"" + app / GetParam().file + "\""), std::string::npos) << host.asked[0].text;
    EXPECT_NE(host.asked[0].text.find("-config"), std::string::npos);
    // Every file keeps its bytes, no file is added to the app folder, and no main window is
    // created.
    for (const auto& [name, content] : files)
        EXPECT_EQ(ReadFile(app / name), name == GetParam().file ? GetParam().content : content);
    EXPECT_EQ(FilesIn(app.Path()).size(), 3u);
    EXPECT_EQ(MainWindowHandle(), nullptr);
}

// The base file lacks phcount, the assignment points at car 2 of a one-car list, and the car file
// is two lines long.
INSTANTIATE_TEST_SUITE_P(Files, DamagedDatabaseAtStartTest,
                         testing::Values(DamagedStartCase{"vantrell.base.cfg", "ph1=z8\r\n"},
                                         DamagedStartCase{"vantrell.assoc.cfg", "z8=2\r\n"},
                                         DamagedStartCase{"vantrell.car.cfg", "BMW Z8\r\nEA\r\n"}));

}  // namespace
