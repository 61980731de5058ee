// The program's own code for the kill test (tests/system/kill-test), one
// step per run, so that the script can kill a run at any moment:
//   kill_driver setup   GAME CD APP          a database of 24 placeholders, each with its stock car and an
//                                            add-on, after 150 spare add-ons that no placeholder uses
//   kill_driver apply   GAME CD APP          every placeholder to its other car, as Apply Changes does
//   kill_driver add-car GAME CD APP PACKAGE  Add Car with the package picked in the file dialog
//   kill_driver remove  GAME CD APP [COUNT]  Remove Add-on Cars on the first COUNT (10) add-ons that no placeholder uses
//   kill_driver generate GAME CD APP         start-up with -config: the database generated afresh, then loaded
//   kill_driver first-start GAME CD APP      a first start with no CD in any drive, taking the game's own
//                                            car folders: the kept copy, then the database from it
//   kill_driver damage  GAME CD APP          changes car folders by hand: a file deleted, one overwritten,
//                                            one added, a folder deleted (every placeholder 1, 3, 5, 7 mod 8)
//   kill_driver repair  GAME CD APP          Check Car Folders, then Repair of every folder it lists
//   kill_driver recover GAME CD APP          start-up up to the main window: load, then recovery
//   kill_driver check   GAME CD APP PACKAGE_FILES KEPT [damaged]
//       start-up as "recover", then prints "missing M mixed X records R unloadable U leftovers L lockouts K"
//       (unloadable: the database did not load; lockouts: start-up did not reach the main window).
//       KEPT is a store folder that no record names and that must stay; "*" lets every unnamed one
//       stay, as after -config. With "damaged", a folder as "damage" left it is no fault (a repair
//       may not have reached it).
//   kill_driver check-states GAME CD APP PACKAGE_FILES
//       for the crash test (tests/system/crash-points), "check" over and over in this one process, each start
//       begun as in a fresh process, on whatever state the test has laid out: reads "check KEPT" or
//       "examine KEPT", each maybe followed by " damaged" (start-up pauses before each of its file steps, see tests/system/CrashSteps.h,
//       and "file steps N" follows) from the standard input, and prints "checked" after each.
// Folders end with a backslash. "go" is printed when the work to be killed begins.
// Every mode can also be ended or paused before any file step (tests/system/CrashSteps.h).
// The changes' and start-up's questions are answered no (first-start takes the
// game's car folders), through a scripted front (tests/support/ScriptedFront.h),
// and the check prints what start-up asked and told; Add Car's own boxes answer
// as the tests' host answers them. Pauses take no time. The checks are in
// StateChecker.cpp.
#include <windows.h>

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "database/CarDatabase.h"
#include "database/CarTableEdits.h"
#include "database/DatabaseFormat.h"
#include "game/GameInstall.h"
#include "operations/Apply.h"
#include "operations/CarFolderCheck.h"
#include "operations/CarStoreRemoval.h"
#include "operations/Startup.h"
#include "platform/TextFile.h"
#include "support/FakeHost.h"
#include "support/ScriptedFront.h"
#include "support/TempFolder.h"
#include "system/CrashSteps.h"
#include "system/StateChecker.h"
#include "ui/AddCar.h"
#include "ui/frmStatus.h"

namespace {

void Go() {
    std::printf("go\n");
    std::fflush(stdout);
}

// The front that the modes run under: its questions are answered no unless a
// mode scripts them, and a kept copy that could not be made ends the mode (a
// start-up that is checked has a front of its own, which counts it instead).
ScriptedFront& ModesFront() {
    static ScriptedFront front;
    return front;
}

void EndTheModeWhenNoCopyIsKept(const FrontMessage& message) {
    if (auto* failed = std::get_if<KeptCopyFailedReport>(&message)) throw std::runtime_error(failed->reason);
}

constexpr int kSpareCars = 150;
// Removals in a row, as a user clears out several cars: one alone is over too soon to be killed during it.
constexpr int kRemovalsPerRun = 10;

std::string StoreFolder(int number) {
    char store[16];
    std::snprintf(store, sizeof store, "car%05d", number);
    return store;
}

// The spares come first, so that removing one gives every placeholder's add-on a new number.
void Setup() {
    GenerateCarDatabase(CdCarsFolder());
    LoadCarDatabase();
    std::string carList = ReadWholeFile(gAppDir + kCarListFile);
    for (int n = 1; n <= kSpareCars; ++n)
        carList += CarRecordText({"spare " + std::to_string(n), "kill test", "f50", StoreFolder(100 + n)});
    for (int k = 1; k <= gPlaceholders.Count(); ++k) {
        const std::string& folder = gPlaceholders(k).Folder;
        carList += CarRecordText({folder + " add-on", "kill test", folder, StoreFolder(k)});
    }
    ReplaceFileContent(gAppDir + kCarListFile, carList);
}

// The add-on built for a placeholder; its stock car once the add-on is removed.
short AddonFor(int placeholder) {
    for (int k = 1; k <= gCars.Count(); ++k)
        if (gCars(k).Name == gPlaceholders(placeholder).Folder + " add-on") return static_cast<short>(k);
    return static_cast<short>(placeholder);
}

// Each placeholder to the car it does not hold: its stock car or the add-on built on it.
void ApplyAll() {
    LoadCarDatabase();
    for (int k = 1; k <= gPlaceholders.Count(); ++k)
        gPlaceholders(k).CarIndex = gPlaceholders(k).CarIndex == k ? AddonFor(k) : static_cast<short>(k);
    Go();
    ApplyChanges();
}

int FirstUnusedAddon() {
    for (int k = 1; k <= gCars.Count(); ++k)
        if (IsAddonCar(gCars(k)) && PlaceholderUsingCar(k, gPlaceholders, gAppliedPlaceholders).empty()) return k;
    return 0;
}

void RemoveUnusedAddons(int removals) {
    LoadCarDatabase();
    Go();
    for (int removal = 0; removal < removals; ++removal)
        if (int car = FirstUnusedAddon()) RemoveAddonCar(car);
}

void DamageFolders() {
    LoadCarDatabase();
    for (int i = 1; i <= gAppliedPlaceholders.Count(); ++i) {
        const PlaceholderEntry& placeholder = gAppliedPlaceholders(i);
        std::string game = gGameDir + "cars\\" + placeholder.Folder + "\\";
        Contents before = FolderContents(game);
        std::optional<Contents> after = Damaged(i, before);
        if (!after) {
            RemoveTree(game);
            continue;
        }
        for (const auto& [name, bytes] : before)
            if (!after->count(name)) DeleteFileA((game + name).c_str());
        for (const auto& [name, bytes] : *after)
            if (!before.count(name) || before[name] != bytes) WriteFile(game + name, bytes);
    }
}

void RepairAll() {
    LoadCarDatabase();
    Go();
    RepairCarFolders(CheckCarFolders([] { return true; }).value());
}

// A mode of the driver: its name, how many words it takes after the mode and
// the three folders, and what it does. Modes that start the program
// themselves (check, check-states) give each start a host of their own; the
// others run under one.
struct Mode {
    const char* name;
    std::size_t fewest, most;
    bool startsThemselves;
    int (*run)(const std::vector<std::string>& args, FakeHost* host);
};

const Mode kModes[] = {
    {"check", 2, 3, true,
     [](const std::vector<std::string>& args, FakeHost*) {
         if (args.size() == 7 && args[6] != "damaged") return 2;
         Check(args[4], args[5], args.size() == 7, false);
         return 0;
     }},
    {"check-states", 1, 1, true, [](const std::vector<std::string>& args, FakeHost*) { return CheckStates(args); }},
    {"setup", 0, 0, false, [](const std::vector<std::string>&, FakeHost*) {
         Setup();
         return 0;
     }},
    {"apply", 0, 0, false, [](const std::vector<std::string>&, FakeHost*) {
         ApplyAll();
         return 0;
     }},
    {"add-car", 1, 1, false,
     [](const std::vector<std::string>& args, FakeHost* host) {
         LoadCarDatabase();
         host->pickedFile = args[4];
         Go();
         AddCar(nullptr);
         return 0;
     }},
    {"remove", 0, 1, false,
     [](const std::vector<std::string>& args, FakeHost*) {
         RemoveUnusedAddons(args.size() == 5 ? std::stoi(args[4]) : kRemovalsPerRun);
         return 0;
     }},
    {"generate", 0, 0, false,
     [](const std::vector<std::string>&, FakeHost*) {
         Go();
         PrepareCarData(true);
         return 0;
     }},
    // No CD in any drive: the player takes the game's own car folders.
    {"first-start", 0, 0, false,
     [](const std::vector<std::string>& args, FakeHost*) {
         gCdDrive = gRegistryCdDrive = args[2] + "missing\\";
         Go();
         ModesFront().answers = {true};
         PrepareCarData(true);
         return 0;
     }},
    {"damage", 0, 0, false, [](const std::vector<std::string>&, FakeHost*) {
         DamageFolders();
         return 0;
     }},
    {"repair", 0, 0, false, [](const std::vector<std::string>&, FakeHost*) {
         RepairAll();
         return 0;
     }},
    {"recover", 0, 0, false,
     [](const std::vector<std::string>&, FakeHost*) {
         Go();
         return StartsUp() ? 0 : 1;
     }},
};

int RunMode(const std::vector<std::string>& args) {
    for (const Mode& mode : kModes) {
        if (args[0] != mode.name) continue;
        std::size_t extra = args.size() - 4;
        if (extra < mode.fewest || extra > mode.most) break;
        if (mode.startsThemselves) return mode.run(args, nullptr);
        FakeHost host;
        return mode.run(args, &host);
    }
    std::fprintf(stderr, "unknown mode or arguments\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    InstallNoticeBoard(&StatusNoticeBoard());
    ModesFront().onMessage = EndTheModeWhenNoCopyIsKept;
    CrashAtFileStepAsAsked();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: kill_driver setup|apply|add-car|remove|generate|first-start|damage|repair|recover|"
                             "check|check-states GAME CD APP [...]\n");
        return 2;
    }
    StartAfresh(args);
    try {
        return RunMode(args);
    } catch (const std::exception& failure) {
        std::printf("failed: %s\n", failure.what());
        return 1;
    } catch (const ProgramEnded&) {
        std::printf("the program ended at once\n");
        return 3;
    }
}
