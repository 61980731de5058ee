/*
 * Exercises the program's start-up path with Google Test. It covers the decision to reconfigure or
 * regenerate the database, the paths joined from the game, CD and program folders, and the search
 * for the CD on other drives. It also covers the split of the command line into a switch and
 * package paths, the CD prompt, and the offer to restart as administrator. Most tests steer the
 * code through the globals gGameDir, gCdDrive, gRegistryCdDrive and gAppDir, set before each call.
 * A FakeHost answers message boxes from a queue of replies and records what was asked, each shell
 * call and each ending.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/Elevation.h"
#include "app/StartupArguments.h"
#include "app/mMain.h"
#include "database/DataFolder.h"
#include "database/DatabaseFormat.h"
#include "game/GameInstall.h"
#include "operations/GameCd.h"
#include "platform/Errors.h"
#include "support/FakeHost.h"
#include "support/RegistrySandbox.h"
#include "support/TempFolder.h"
#include "support/UnixTools.h"
#include "ui/PackageHandOff.h"

namespace {

// One row of the start-up decision table: whether the three database files exist, the raw argument
// text, what sits at the cardata path, and the reconfigure and generate flags expected back.
struct DecisionCase {
    const char* name;
    bool databaseComplete;
    const char* arguments;
    // None leaves the cardata path absent, Folder makes it a directory, PlainFile makes it an
    // empty file of that name.
    enum { None, Folder, PlainFile } cardata;
    bool reconfigure;
    bool generate;
};

class DecideStartupTest : public testing::TestWithParam<DecisionCase> {};

// Builds the app folder the row describes, then passes only the config flag parsed from the
// argument text to DecideStartup, so each row checks the parsing and the decision together. For
// example, StoreMissing (files present, no cardata, no switch) expects reconfigure false and
// generate true.
TEST_P(DecideStartupTest, FollowsTheDecisionTable) {
    const DecisionCase& c = GetParam();
    TempFolder app;
    if (c.databaseComplete)
        for (const char* file : {"vantrell.assoc.cfg", "vantrell.car.cfg", "vantrell.base.cfg"}) WriteFile(app / file, "");
    if (c.cardata == DecisionCase::Folder) MakeFolders(app / "cardata");
    if (c.cardata == DecisionCase::PlainFile) WriteFile(app / "cardata", "");
    StartupDecisions decisions = DecideStartup(app.Path(), ReadStartupArguments(std::string(c.arguments)).config);
    EXPECT_EQ(decisions.reconfigure, c.reconfigure);
    EXPECT_EQ(decisions.generate, c.generate);
}

// Read the rows as follows. A missing database file forces both flags, whatever the store. The
// switch counts only as a whole word spelled exactly -config, bare or quoted, so -CONFIG, /config,
// -configure, x-config and a quoted path containing it all do nothing. With the database in place,
// a missing store asks only for generation. A plain file named cardata counts as a present store.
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
                    DecisionCase{"InsideAQuotedPath", true, "\"Night -config Runner.vtz\"", DecisionCase::Folder,
                                 false, false},
                    DecisionCase{"QuotedWord", true, "\"-config\"", DecisionCase::Folder, true, true},
                    DecisionCase{"StoreMissing", true, "", DecisionCase::None, false, true},
                    DecisionCase{"StoreIsAPlainFile", true, "", DecisionCase::PlainFile, false, false},
                    DecisionCase{"Settled", true, "", DecisionCase::Folder, false, false}),
    [](const testing::TestParamInfo<DecisionCase>& info) { return std::string(info.param.name); });

// Someone made a database file or the store hidden, system or read-only: it
// is still there and is read as it is, never made afresh over the add-on cars.
TEST(DecideStartup, MarkedDatabaseFilesAndStoreAreThere) {
    // Each pass gives the three files and the store one attribute, or all three at once, and
    // expects neither flag. The attributes are reset to normal at the end of the pass, because
    // read-only entries cannot be deleted as they are.
    for (DWORD marks : {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM, FILE_ATTRIBUTE_READONLY,
                        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY}) {
        TempFolder app;
        for (const char* file : {"vantrell.assoc.cfg", "vantrell.car.cfg", "vantrell.base.cfg"}) {
            WriteFile(app / file, "");
            SetFileAttributesA((app / file).c_str(), marks);
        }
        MakeFolders(app / "cardata");
        // The directory bit is kept beside the marks, since the attributes set here replace the
        // folder's whole attribute set.
        SetFileAttributesA((app / "cardata").c_str(), marks | FILE_ATTRIBUTE_DIRECTORY);
        // false is the config flag: no switch was given.
        StartupDecisions decisions = DecideStartup(app.Path(), false);
        EXPECT_FALSE(decisions.reconfigure) << marks;
        EXPECT_FALSE(decisions.generate) << marks;
        for (const char* file : {"vantrell.assoc.cfg", "vantrell.car.cfg", "vantrell.base.cfg", "cardata"})
            SetFileAttributesA((app / file).c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

// Pins the path joins. Each folder global ends in a backslash, and the helpers append to it
// directly. The expected casing differs: Cars for the CD's cars folder, but cars for one car
// folder on the CD or in the game.
TEST(GameInstall, CarFolderPathsJoinTheFolderFacts) {
    gGameDir = "C:\\Game\\";
    gCdDrive = "D:\\";
    gAppDir = "C:\\Vantrell\\";
    EXPECT_EQ(GameProgram(), "C:\\Game\\NFSHP2.exe");
    EXPECT_EQ(GameCarFolder("f50"), "C:\\Game\\cars\\f50");
    EXPECT_EQ(CdCarsFolder(), "D:\\Cars");
    EXPECT_EQ(CdCarFolder("f50"), "D:\\cars\\f50");
    EXPECT_EQ(CarStoreFolder(), "C:\\Vantrell\\cardata");
    EXPECT_EQ(CarDataFolder("car01234"), "C:\\Vantrell\\cardata\\car01234");
}

// One drive scenario. present, network and holding are strings of drive letters, each matched
// against a root such as "E:\\" by its first character. chosen is the root expected back, empty
// for none.
struct DriveCase {
    const char* name;
    const char* registryDrive;
    const char* present;  // drive letters that exist
    const char* network;  // of those, the network drives
    const char* holding;  // of those, the ones whose root holds the CD
    const char* chosen;
    // The default puts the game on C:, so it sits on no drive the rows offer as holding the CD;
    // the game rows override it.
    const char* gameDir = "C:\\Games\\NFSHP2\\";
};

class FindCdInOtherDriveTest : public testing::TestWithParam<DriveCase> {};

// Builds the drive bitmask with bit 0 for A, so "CDE" gives 0x1C. It then fakes the drive type
// (remote for network letters, CD-ROM for the rest) and the CD check (true for holding letters),
// and records each root that was checked.
TEST_P(FindCdInOtherDriveTest, ChoosesTheFirstLocalDriveHoldingTheCd) {
    const DriveCase& c = GetParam();
    DWORD present = 0;
    for (const char* letter = c.present; *letter; ++letter) present |= DWORD{1} << (*letter - 'A');
    std::vector<std::string> tested;
    auto in = [](const char* letters, const std::string& root) { return std::strchr(letters, root[0]) != nullptr; };
    gGameDir = c.gameDir;
    std::string chosen = FindCdInOtherDrive(
        c.registryDrive, present,
        [&](const std::string& root) -> UINT { return in(c.network, root) ? DRIVE_REMOTE : DRIVE_CDROM; },
        [&](const std::string& root) {
            tested.push_back(root);
            return in(c.holding, root);
        });
    EXPECT_EQ(chosen, c.chosen);
    // Whatever the result, every checked root must exist, and A:, B: and network drives must never
    // be checked.
    for (const std::string& root : tested) {
        EXPECT_TRUE(in(c.present, root)) << root << " does not exist";
        EXPECT_FALSE(in("AB", root) || in(c.network, root)) << root << " must not be tested";
    }
}

// FirstOfTwo shows that the search goes in letter order: G and E both hold the CD, and E is
// chosen. The registry's drive is never checked again, even in lower case, and with no registry
// drive D: becomes a candidate. A game at G:'s root, in either case and with or without the
// backslash, rules G out. A game in a folder on G leaves G acceptable.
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
                    DriveCase{"NoCdAnywhere", "D:\\", "CDEFZ", "", "", ""},
                    DriveCase{"GameAtADriveRoot", "D:\\", "CDG", "", "G", "", "G:\\"},
                    DriveCase{"GameAtARootInOtherCase", "D:\\", "CDG", "", "G", "", "g:"},
                    DriveCase{"GameInAFolderOfTheDrive", "D:\\", "CDG", "", "G", "G:\\", "G:\\Games\\"}),
    [](const testing::TestParamInfo<DriveCase>& info) { return std::string(info.param.name); });
// One command line in wide characters, with the expected flag and package words in narrow form.
// For each refusal, it holds a word that the refusal's message must quote.
struct ArgumentsCase {
    const char* name;
    const wchar_t* commandLine;
    bool config;
    std::vector<std::string> packages;
    std::vector<std::string> refusedWords;  // each must be named by a refusal
};

class ReadStartupArgumentsTest : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(ReadStartupArgumentsTest, SplitsOnceAndSortsTheWords) {
    const ArgumentsCase& c = GetParam();
    // The wide overload is the one fed the whole command line, program name included; the narrow
    // overload used elsewhere takes only the argument text.
    StartupArguments arguments = ReadStartupArguments(std::wstring(c.commandLine));
    EXPECT_EQ(arguments.config, c.config);
    EXPECT_EQ(arguments.packages, c.packages);
    // ASSERT rather than EXPECT, because the loop below indexes refusals by the expected count.
    ASSERT_EQ(arguments.refusals.size(), c.refusedWords.size());
    for (std::size_t k = 0; k < c.refusedWords.size(); ++k) {
        // Each refusal must quote its word and mention a broken character.
        EXPECT_NE(arguments.refusals[k].find("\"" + c.refusedWords[k] + "\""), std::string::npos) << arguments.refusals[k];
        EXPECT_NE(arguments.refusals[k].find("broken character"), std::string::npos) << arguments.refusals[k];
    }
    // A restart as administrator asks for the same again.
    StartupArguments again = ReadStartupArguments(ArgumentText(arguments));
    EXPECT_EQ(again.config, arguments.config);
    EXPECT_EQ(again.packages, arguments.packages);
}

// The first word, the program name, is always dropped, quoted or not. Backslashes are literal
// unless a quote follows. Before a quote, 2n backslashes give n and toggle quoting, 2n+1 give n
// and a literal quote, and a doubled quote inside quotes gives one quote. In
// BackslashesBeforeAQuote, c\\\d keeps all three backslashes because no quote follows. An empty
// quoted pair still yields an empty word, and a word with a lone surrogate half is refused while
// ok.vtz remains.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadStartupArgumentsTest,
    testing::Values(
        ArgumentsCase{"Nothing", L"vantrell.exe", false, {}, {}},
        ArgumentsCase{"QuotedProgramName", L"\"C:\\Program Files\\Vantrell\\vantrell.exe\"  x -config y", true, {"x", "y"}, {}},
        ArgumentsCase{"QuotedPackageAndSwitch", L"v.exe \"C:\\Downloads\\Some Car.vtz\" -config", true,
                      {"C:\\Downloads\\Some Car.vtz"}, {}},
        ArgumentsCase{"ConfigInsideAQuotedPath", L"v.exe \"C:\\Night -config Runner.vtz\"", false,
                      {"C:\\Night -config Runner.vtz"}, {}},
        ArgumentsCase{"BlanksAndTabs", L"v.exe   a\tb  ", false, {"a", "b"}, {}},
        ArgumentsCase{"QuotesJoinParts", L"v.exe C:\\My\" \"Cars\\x.vtz \"\"", false, {"C:\\My Cars\\x.vtz", ""}, {}},
        ArgumentsCase{"BackslashesBeforeAQuote", L"v.exe \"C:\\cars\\\\\" \"a\\\"b\" c\\\\\\d", false,
                      {"C:\\cars\\", "a\"b", "c\\\\\\d"}, {}},
        ArgumentsCase{"TwoQuotesInsideQuotes", L"v.exe \"a\"\"b\"", false, {"a\"b"}, {}},
        // Kept as they are, never a real quote for a look-alike.
        ArgumentsCase{"FullwidthQuoteKept", L"v.exe \"C:\\x\xFF02 -config \xFF02y.vtz\" ok.vtz", false,
                      {"C:\\x\xEF\xBC\x82 -config \xEF\xBC\x82y.vtz", "ok.vtz"}, {}},
        ArgumentsCase{"ForeignLettersKept", L"v.exe C:\\\x4E2D\x6587.vtz -config", true, {"C:\\\xE4\xB8\xAD\xE6\x96\x87.vtz"}, {}},
        ArgumentsCase{"CodePageLettersKept", L"v.exe C:\\Caf\xE9.vtz", false, {"C:\\Caf\xC3\xA9.vtz"}, {}},
        ArgumentsCase{"HalfASurrogatePairRefused", L"v.exe C:\\\xD83D.vtz ok.vtz", false, {"ok.vtz"},
                      {"C:\\\xEF\xBF\xBD.vtz"}}),
    [](const testing::TestParamInfo<ArgumentsCase>& info) { return std::string(info.param.name); });

// Every word but the switch is a package, as a full path: adding a folder or a
// missing path refuses it with a message naming it, so none is dropped here unseen.
TEST(PackagesNamedIn, AreTheWordsOtherThanTheSwitch) {
    // cars.vtz is made a folder and missing.vtz is never created. Both still come back as full
    // paths, in word order, and the switch between them is left out.
    TempFolder folder;
    WriteFile(folder / "Some Car.vtz", "");
    MakeFolders(folder / "cars.vtz");
    char saved[MAX_PATH];
    // The current directory is saved and moved into the temp folder, so relative words resolve
    // against it. It is restored before any check.
    GetCurrentDirectoryA(sizeof saved, saved);
    SetCurrentDirectoryA(folder.Path().c_str());
    std::vector<std::string> relative =
        PackagesNamedIn(ReadStartupArguments(std::string("\"Some Car.vtz\" -config cars.vtz missing.vtz")).packages);
    SetCurrentDirectoryA(saved);
    EXPECT_THAT(relative, testing::ElementsAre(folder / "Some Car.vtz", folder / "cars.vtz", folder / "missing.vtz"));
    // An absolute quoted path passes through unchanged; folder / name yields a std::string here,
    // so the quotes can be concatenated around it.
    EXPECT_THAT(PackagesNamedIn(ReadStartupArguments("\"" + folder / "Some Car.vtz" + "\" -config").packages),
                testing::ElementsAre(folder / "Some Car.vtz"));
}

// Each test gets a fake host, a sandboxed registry and three fresh folders. SetUp writes the game
// program into the game folder and points both CD globals at the empty cd folder, so the CD counts
// as missing until InsertCd writes the program there.
class GameEnvironmentTest : public testing::Test {
protected:
    void SetUp() override {
        WriteFile(game / "NFSHP2.exe", "game");
        gRegistryCdDrive = gCdDrive = cd.Path();
    }
    void InsertCd() { WriteFile(cd / "NFSHP2.exe", "cd"); }
    // The exact prompt, embedding the cd folder's path that SetUp stored in gCdDrive.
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
    // Two OKs are queued, and the hook inserts the CD while the second prompt is shown, so exactly
    // two prompts are expected before EnsureGameCd returns.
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

// Installed at a drive's root, the game's own files look like the CD's.
TEST_F(GameEnvironmentTest, TheGameFolderIsNeverTheCd) {
    // gCdDrive is set to the game folder itself, which holds the program and a Cars folder. The
    // single Cancel must still end the program after one prompt.
    MakeFolders(game / "Cars");
    gGameDir = game.Path();
    gRegistryCdDrive = gCdDrive = game.Path();
    host.answers = {IDCANCEL};
    EXPECT_THROW(EnsureGameCd(), ProgramEnded);
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].title, "Insert NFS HP2 CD");
}

// The first thing a player without the CD tries: the game's folder mapped as
// a drive (subst). Its car folders may hold add-ons; they are not the CD's.
TEST_F(GameEnvironmentTest, TheGameFolderMappedAsADriveIsNeverTheCd) {
    WriteFile(game / "cars\\f50\\car.ini", "an add-on's");
    gGameDir = game.Path();
    std::string prefixDrives = UnixPath("C:\\");
    std::string link = prefixDrives + "../dosdevices/q:";
    bool mapped = prefixDrives.empty()
                      ? DefineDosDeviceA(0, "Q:", game.Path().substr(0, game.Path().size() - 1).c_str())
                      : RunUnixCommand("ln -sfn '" + UnixPath(game.Path()) + "' '" + link + "'", cd.Path());
    ASSERT_TRUE(mapped);
    ASSERT_TRUE(Exists("Q:\\cars\\f50\\car.ini")) << "Q: shows the game's folder";
    // Runs twice: first with Q: as the registry's CD drive, then as a drive the search finds, with
    // only Q: reported present. Both times one prompt is shown and Cancel ends the program.
    for (bool registryDrive : {true, false}) {
        SCOPED_TRACE(registryDrive ? "the registry's drive" : "another drive");
        gRegistryCdDrive = gCdDrive = registryDrive ? "Q:\\" : cd.Path();
        host.drives = DWORD{1} << ('Q' - 'A');
        host.asked.clear();
        host.answers = {IDCANCEL};
        EXPECT_THROW(EnsureGameCd(), ProgramEnded);
        EXPECT_EQ(host.asked.size(), 1u);
    }
    // Removes the mapping so that later tests see no Q:.
    if (prefixDrives.empty())
        DefineDosDeviceA(DDD_REMOVE_DEFINITION, "Q:", nullptr);
    else
        RunUnixCommand("rm -f '" + link + "'", cd.Path());
}

TEST_F(GameEnvironmentTest, CdMarkedHiddenCountsAsMissing) {
    InsertCd();
    // Hiding the CD's program file is enough for EnsureGameCd to end the program.
    SetFileAttributesA((cd / "NFSHP2.exe").c_str(), FILE_ATTRIBUTE_HIDDEN);
    EXPECT_THROW(EnsureGameCd(), ProgramEnded);
}

TEST_F(GameEnvironmentTest, MissingGameKeyEndsTheProgram) {
    // With nothing in the registry sandbox, Main stops at the missing install key with a single
    // exclamation box, before any CD prompt.
    EXPECT_THROW(Main(app.Path(), ""), ProgramEnded);
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].text, "NFS Hot Pursuit 2 doesn't appear to be installed on this computer.");
    EXPECT_EQ(host.asked[0].title, "Error");
    EXPECT_EQ(host.asked[0].style, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
}

TEST_F(GameEnvironmentTest, CorruptInstallationIsToldAndStartupGoesOn) {
    // The registered install folder lacks the game program, so Main reports corruption and still
    // goes on to the CD prompt: two messages, in that order.
    registry.SetGame(game.Path() + "elsewhere\\", cd.Path());
    EXPECT_THROW(Main(app.Path(), ""), ProgramEnded);  // Cancel in the CD prompt
    ASSERT_EQ(host.asked.size(), 2u);
    EXPECT_EQ(host.asked[0].text, "The NFS Hot Pursuit 2 installation appears to be corrupt. Please reinstall it.");
    EXPECT_EQ(host.asked[1].text, CdPrompt());
}

TEST_F(GameEnvironmentTest, InstallDirWithoutBackslashIsCorrupt) {
    std::string withoutBackslash = game.Path().substr(0, game.Path().size() - 1);
    // An install path without its trailing backslash is also reported as corrupt, and gGameDir
    // keeps the value exactly as stored.
    registry.SetGame(withoutBackslash, cd.Path());
    EXPECT_THROW(Main(app.Path(), ""), ProgramEnded);
    EXPECT_EQ(host.asked[0].text, "The NFS Hot Pursuit 2 installation appears to be corrupt. Please reinstall it.");
    EXPECT_EQ(gGameDir, withoutBackslash);
}

TEST_F(GameEnvironmentTest, MissingCdDriveValueShowsEmptyParentheses) {
    // Only Install Dir is written. The absent CD Drive value leaves the drive empty, so the prompt
    // shows "()", and no corruption box appears because the game program is found.
    registry.SetText("SOFTWARE\\EA Games\\Need For Speed Hot Pursuit 2", "Install Dir", game.Path());
    EXPECT_THROW(Main(app.Path(), ""), ProgramEnded);
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_NE(host.asked[0].text.find("CD Drive ()."), std::string::npos);
}

TEST_F(GameEnvironmentTest, CancelledCdPromptTouchesNoFile) {
    registry.SetGame(game.Path(), cd.Path());
    // Although -config asks for a reconfiguration, the cancelled prompt ends the program once
    // through the host, with the app folder still empty and no cardata made.
    EXPECT_THROW(Main(app.Path(), "-config"), ProgramEnded);
    EXPECT_EQ(host.endings, 1);
    EXPECT_TRUE(FilesIn(app.Path()).empty());
    EXPECT_FALSE(Exists(app / "cardata"));
}

// The game's cars folder or the program's folder protected from the user.
struct ElevationCase {
    const char* name;
    // The probe answers are error codes, with 0 for success. carsNamed and appNamed say which
    // folders the question must quote, restartAsked expects one runas shell call, and failureTold
    // expects a second, error box.
    DWORD carsProbe, appProbe;  // what the probe answers for each folder
    bool elevated;
    int answer;          // to the question, when it is asked
    DWORD runAsAnswer;   // of the request to start as administrator
    bool carsNamed, appNamed;
    bool restartAsked;
    bool ended;
    bool failureTold;
};

class ElevationTest : public testing::TestWithParam<ElevationCase> {
protected:
    // The cars folder exists in every row; its probe answer is keyed by the path with a trailing
    // backslash, as built in the test.
    void SetUp() override {
        gGameDir = game.Path();
        gAppDir = app.Path();
        MakeFolders(game / "cars");
    }
    FakeHost host;
    TempFolder game, app;
};

TEST_P(ElevationTest, AsksOnlyWhenAccessIsDeniedAndRestartsOnYes) {
    const ElevationCase& c = GetParam();
    std::string cars = game / "cars\\";
    host.probeAnswers = {{cars, c.carsProbe}, {app.Path(), c.appProbe}};
    host.elevated = c.elevated;
    host.answers = {c.answer};
    host.runAsAnswer = c.runAsAnswer;
    char current[MAX_PATH];
    // The current directory is read first, because the restart must pass it as the working folder.
    GetCurrentDirectoryA(sizeof current, current);

    bool ended = false;
    try {
        OfferAdministratorRestart("\"C:\\x\\Some Car.vtz\" -config");
    } catch (const ProgramEnded&) {
        ended = true;
    }

    EXPECT_EQ(ended, c.ended);
    bool asked = c.carsNamed || c.appNamed;
    // The expected message count is one for the question plus one for a reported failure.
    ASSERT_EQ(host.asked.size(), (asked ? 1u : 0u) + (c.failureTold ? 1u : 0u));
    if (asked) {
        const AskedMessage& question = host.asked[0];
        EXPECT_EQ(question.title, "Vantrell");
        EXPECT_EQ(question.style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
        EXPECT_EQ(question.text.find("\"" + cars + "\"") != std::string::npos, c.carsNamed);
        EXPECT_EQ(question.text.find("\"" + app.Path() + "\"") != std::string::npos, c.appNamed);
        EXPECT_THAT(question.text, testing::HasSubstr(SystemReason(ERROR_ACCESS_DENIED)));
        EXPECT_THAT(question.text, testing::EndsWith("Do you want to restart Vantrell as administrator?"));
    }
    if (c.failureTold) {
        EXPECT_EQ(host.asked[1].title, "Error");
        EXPECT_THAT(host.asked[1].text, testing::HasSubstr(SystemReason(c.runAsAnswer)));
    }
    ASSERT_EQ(host.shellCalls.size(), c.restartAsked ? 1u : 0u);
    if (c.restartAsked) {
        char program[MAX_PATH];
        GetModuleFileNameA(nullptr, program, sizeof program);
        EXPECT_EQ(host.shellCalls[0].verb, "runas");
        EXPECT_EQ(host.shellCalls[0].target, program);
        EXPECT_EQ(host.shellCalls[0].parameters, "\"C:\\x\\Some Car.vtz\" -config");
        EXPECT_EQ(host.shellCalls[0].workingFolder, current);
    }
}

// There is no question when every probe succeeds, when already elevated, or when a probe fails
// with anything but access denied. No ends nothing. Yes requests the restart and ends the program
// only when the shell call succeeds. ERROR_CANCELLED is silent, while any other failure gets an
// error box and start-up goes on.
INSTANTIATE_TEST_SUITE_P(
    Cases, ElevationTest,
    testing::Values(
        ElevationCase{"BothWritable", 0, 0, false, IDYES, 0, false, false, false, false, false},
        ElevationCase{"CarsDeniedNo", ERROR_ACCESS_DENIED, 0, false, IDNO, 0, true, false, false, false, false},
        ElevationCase{"AppDeniedYes", 0, ERROR_ACCESS_DENIED, false, IDYES, 0, false, true, true, true, false},
        ElevationCase{"BothDeniedYes", ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED, false, IDYES, 0, true, true, true,
                      true, false},
        ElevationCase{"AlreadyAdministrator", ERROR_ACCESS_DENIED, 0, true, IDYES, 0, false, false, false, false,
                      false},
        ElevationCase{"CarsFolderMissing", ERROR_PATH_NOT_FOUND, 0, false, IDYES, 0, false, false, false, false,
                      false},
        ElevationCase{"ConsentDeclined", ERROR_ACCESS_DENIED, 0, false, IDYES, ERROR_CANCELLED, true, false, true,
                      false, false},
        ElevationCase{"RestartFails", ERROR_ACCESS_DENIED, 0, false, IDYES, ERROR_FILE_NOT_FOUND, true, false, true,
                      false, true}),
    [](const testing::TestParamInfo<ElevationCase>& info) { return std::string(info.param.name); });

// The real probe creates a file and leaves nothing behind; a missing folder is no refusal.
TEST(ProbeFileCreation, LeavesNothingBehind) {
    TempFolder folder;
    // The probe returns 0 and leaves the folder empty; a missing subfolder gives
    // ERROR_PATH_NOT_FOUND, which the elevation table treats as no reason to ask.
    EXPECT_EQ(CreateAndRemoveFileIn(folder.Path(), "vantrell-probe"), 0u);
    EXPECT_TRUE(FilesIn(folder.Path()).empty());
    EXPECT_EQ(CreateAndRemoveFileIn(folder / "missing\\", "vantrell-probe"), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

// A first start in a protected folder: Vantrell could not make its database
// and car store beside itself. The question says so first; No (or a declined
// consent) ends with that and the advice to give vantrell.exe a folder of its
// own, before anything fails on the folder. With a database there, it goes on.
TEST(ProtectedProgramFolder, AFirstStartSaysWhyAndEndsWithAdviceOnNo) {
    // database says whether the three database files exist beforehand; ends says whether
    // ProgramEnded is expected.
    struct Case {
        bool database;
        int answer;
        DWORD runAsAnswer;
        bool ends;
    };
    for (const Case& c : {Case{false, IDNO, 0, true}, Case{false, IDYES, ERROR_CANCELLED, true},
                          Case{true, IDNO, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "database " << c.database << ", answer " << c.answer);
        FakeHost host;
        TempFolder game, app;
        gGameDir = game.Path();
        gAppDir = app.Path();
        MakeFolders(game / "cars");
        if (c.database)
            for (const char* file : {kPlaceholderListFile, kCarListFile, kAssignmentFile}) WriteFile(app / file, "");
        host.probeAnswers = {{app.Path(), ERROR_ACCESS_DENIED}};
        host.answers = {c.answer};
        host.runAsAnswer = c.runAsAnswer;
        bool ended = false;
        try {
            OfferAdministratorRestart("");
        } catch (const ProgramEnded&) {
            ended = true;
        }
        EXPECT_EQ(ended, c.ends);
        std::string beside =
            "Vantrell must keep its database and its car store beside itself, in \"" + app.Path() + "\".";
        // Two messages when the program ends (question, then advice), one otherwise; only the app
        // folder's probe is set to deny.
        ASSERT_EQ(host.asked.size(), c.ends ? 2u : 1u);
        EXPECT_EQ(host.asked[0].text.starts_with(beside), !c.database) << host.asked[0].text;
        EXPECT_THAT(host.asked[0].text, testing::EndsWith("Do you want to restart Vantrell as administrator?"));
        if (!c.ends) continue;
        const AskedMessage& ending = host.asked[1];
        EXPECT_THAT(ending.text, testing::StartsWith(beside));
        EXPECT_THAT(ending.text, testing::HasSubstr(SystemReason(ERROR_ACCESS_DENIED)));
        EXPECT_THAT(ending.text, testing::HasSubstr("Put vantrell.exe in a folder of its own"));
        EXPECT_EQ(ending.style, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
        EXPECT_FALSE(Exists(app / "cardata"));
    }
}

// Yes ends start-up before the database is touched.
TEST_F(GameEnvironmentTest, ARestartAsAdministratorEndsStartupBeforeTheDatabase) {
    // With the CD present and the app folder denied, Main reaches the offer. It passes "-config"
    // on unchanged, ends on Yes, and leaves the app folder empty.
    registry.SetGame(game.Path(), cd.Path());
    InsertCd();
    host.probeAnswers = {{app.Path(), ERROR_ACCESS_DENIED}};
    host.answers = {IDYES};
    EXPECT_THROW(Main(app.Path(), "-config"), ProgramEnded);
    ASSERT_EQ(host.shellCalls.size(), 1u);
    EXPECT_EQ(host.shellCalls[0].parameters, "-config");
    EXPECT_TRUE(FilesIn(app.Path()).empty());
    EXPECT_FALSE(Exists(app / "cardata"));
}

}  // namespace

namespace {

// The running copy is found by its program folder however a start spells it.
TEST(ProgramFolderKey, IsTheSameForEverySpellingOfOneFolder) {
    // The key must consist only of lowercase hex digits. The folder with a trailing backslash, in
    // upper case, or in its short form must give the same key, and a sibling folder a different
    // one.
    TempFolder temp;
    std::string folder = temp / "Vantrell Program Folder";
    MakeFolders(folder);
    std::string upper = folder;
    CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
    char shortForm[MAX_PATH] = "";
    GetShortPathNameA(folder.c_str(), shortForm, sizeof shortForm);
    std::string key = ProgramFolderKey(folder);
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos) << "no backslash in an object name";
    for (const std::string& spelling : {folder + "\\", upper, std::string(shortForm)})
        EXPECT_EQ(ProgramFolderKey(spelling), key) << spelling;
    MakeFolders(temp / "Other");
    EXPECT_NE(ProgramFolderKey(temp / "Other"), key);
}

}  // namespace
