// The program's own code for the kill test (tests/operations/kill-test), one
// step per run, so that the script can kill a run at any moment:
//   kill_driver setup   GAME CD APP          a database of 24 placeholders, each with its stock car and an
//                                            add-on, after 150 spare add-ons that no placeholder uses
//   kill_driver apply   GAME CD APP          every placeholder to its other car, as Apply Changes does
//   kill_driver add-car GAME CD APP PACKAGE  Add Car with the package picked in the file dialog
//   kill_driver remove  GAME CD APP [COUNT]  Remove Add-on Cars on the first COUNT (10) add-ons that no placeholder uses
//   kill_driver generate GAME CD APP         start-up with -config: the database generated afresh, then loaded
//   kill_driver recover GAME CD APP          start-up up to the main window: load, then recovery
//   kill_driver check   GAME CD APP PACKAGE_FILES KEPT
//       start-up as "recover", then prints "missing M mixed X records R unloadable U leftovers L lockouts K"
//       (unloadable: the database did not load; lockouts: start-up did not reach the main window).
//       KEPT is a store folder that no record names and that must stay; "*" lets every unnamed one
//       stay, as after -config.
// Folders end with a backslash. "go" is printed when the work to be killed begins.
// Every mode can also be ended before any file step (tests/operations/CrashSteps.h).
// Message boxes answer as the tests' host answers them (OK; Cancel to the CD
// prompt) and the check prints them; pauses take no time.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "database/CarDatabase.h"
#include "database/CarTableEdits.h"
#include "database/DatabaseFormat.h"
#include "game/GameInstall.h"
#include "operations/Apply.h"
#include "operations/CarStoreRemoval.h"
#include "operations/CrashSteps.h"
#include "operations/DatabaseChange.h"
#include "operations/Journal.h"
#include "operations/Recovery.h"
#include "operations/RecoveryPlan.h"
#include "platform/Host.h"
#include "platform/TextFile.h"
#include "support/FakeHost.h"
#include "support/TempFolder.h"
#include "ui/AddCar.h"
#include "ui/frmStatus.h"

namespace {

void Go() {
    std::printf("go\n");
    std::fflush(stdout);
}

using Contents = std::map<std::string, std::string>;

// Every file of a folder with its bytes, or only its size; each name in lower
// case, as Windows compares them.
void AddFiles(const std::string& folder, Contents& contents, bool bytes = true) {
    for (const std::string& name : FilesIn(folder)) {
        std::string lower = name;
        CharLowerBuffA(lower.data(), static_cast<DWORD>(lower.size()));
        WIN32_FILE_ATTRIBUTE_DATA data{};
        GetFileAttributesExA((folder + name).c_str(), GetFileExInfoStandard, &data);
        contents[lower] = bytes ? ReadFile(folder + name) : std::to_string(data.nFileSizeLow);
    }
}

Contents FolderContents(const std::string& folder, bool bytes = true) {
    Contents contents;
    AddFiles(folder, contents, bytes);
    return contents;
}

// What a placeholder's game folder holds with the car: the stock files, the car's over them.
Contents Expected(const std::string& placeholder, short car) {
    Contents contents;
    AddFiles(gCdDrive + "cars\\" + placeholder + "\\", contents);
    AddFiles(gAppDir + "cardata\\" + gCars(car).DataFolder + "\\", contents);
    return contents;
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
    GenerateCarDatabase();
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

struct Faults {
    int missing = 0, mixed = 0, recordsWrong = 0, unloadable = 0, leftovers = 0, lockouts = 0;
};

void CheckPlaceholders(Faults& faults) {
    for (int i = 1; i <= gAppliedPlaceholders.Count(); ++i) {
        const PlaceholderEntry& placeholder = gAppliedPlaceholders(i);
        std::string game = gGameDir + "cars\\" + placeholder.Folder + "\\";
        if (!Exists(game)) {
            std::printf("missing: %s\n", placeholder.Folder.c_str());
            ++faults.missing;
            continue;
        }
        Contents found = FolderContents(game);
        if (found == Expected(placeholder.Folder, placeholder.CarIndex)) continue;
        bool otherCar = false;
        for (int k = 1; k <= gCars.Count(); ++k)
            if (gCars(k).Base == placeholder.Folder && found == Expected(placeholder.Folder, static_cast<short>(k)))
                otherCar = true;
        std::printf("%s: %s\n", otherCar ? "record wrong" : "mixed", placeholder.Folder.c_str());
        ++(otherCar ? faults.recordsWrong : faults.mixed);
    }
}

// Every car's store folder is whole; no store folder but the kept one lies
// unnamed; nothing of ours is left in the game or beside the database.
void CheckStoreAndLeftovers(const std::string& packageFiles, const std::string& kept, Faults& faults) {
    bool anyKept = kept == "*";
    std::vector<std::string> named = {"blank", kept};
    int lastPackageCar = 0;
    for (int k = 1; k <= gCars.Count(); ++k) {
        named.push_back(gCars(k).DataFolder);
        if (gCars(k).Author == "package author") lastPackageCar = k;
    }
    for (int k = 1; k <= gCars.Count(); ++k) {
        const CarEntry& car = gCars(k);
        std::string store = gAppDir + "cardata\\" + car.DataFolder + "\\";
        // Each check reads the bytes of the newest package car only: the older ones were read before.
        bool bytes = k == lastPackageCar;
        if (!Exists(store)) {
            std::printf("missing store folder: %s\n", car.DataFolder.c_str());
            ++faults.missing;
        } else if (car.Author == "package author" &&
                   FolderContents(store, bytes) != FolderContents(packageFiles, bytes)) {
            std::printf("mixed store folder: %s\n", car.DataFolder.c_str());
            ++faults.mixed;
        }
    }
    if (!anyKept && !Exists(gAppDir + "cardata\\" + kept + "\\keep.txt")) {
        std::printf("touched: %s\n", kept.c_str());
        ++faults.missing;
    }
    for (const std::string& name : EntriesIn(gAppDir + "cardata\\"))
        if (!anyKept && std::find(named.begin(), named.end(), name) == named.end()) {
            std::printf("leftover: cardata\\%s\n", name.c_str());
            ++faults.leftovers;
        }
    for (const std::string& name : EntriesIn(gGameDir + "cars\\"))
        if (name.find(".vantrell-") != std::string::npos) {
            std::printf("leftover: cars\\%s\n", name.c_str());
            ++faults.leftovers;
        }
    if (Exists(gAppDir + kJournalFile)) {
        std::printf("leftover: %s\n", kJournalFile);
        ++faults.leftovers;
    }
}

// Start-up as the program does it before its main window shows: true when
// it gets there; a database that does not load counts in `unloadable`, any
// other failure in `lockouts`.
bool StartUp(Faults& faults) {
    bool loaded = false;
    try {
        RedoInterruptedDatabaseChange();
        LoadCarDatabase();
        loaded = true;
        RecoverInterruptedWork(false);
        return true;
    } catch (const std::exception& failure) {
        std::printf("start-up failed: %s\n", failure.what());
    } catch (const ProgramEnded&) {
        std::printf("start-up ended the program\n");
    }
    ++(loaded ? faults.lockouts : faults.unloadable);
    return false;
}

int Check(const std::string& packageFiles, const std::string& kept) {
    Faults faults;
    if (StartUp(faults)) {
        CheckPlaceholders(faults);
        CheckStoreAndLeftovers(packageFiles, kept, faults);
    }
    std::printf("missing %d mixed %d records %d unloadable %d leftovers %d lockouts %d\n", faults.missing,
                faults.mixed, faults.recordsWrong, faults.unloadable, faults.leftovers, faults.lockouts);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    InstallNoticeBoard(&StatusNoticeBoard());
    CrashAtFileStepAsAsked();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: kill_driver setup|apply|add-car|remove|recover|check GAME CD APP [...]\n");
        return 2;
    }
    FakeHost host;
    gGameDir = args[1];
    gCdDrive = gRegistryCdDrive = args[2];  // the CD folder stands in for the registry's drive
    gAppDir = args[3];
    try {
        const std::string& mode = args[0];
        if (mode == "setup") {
            Setup();
        } else if (mode == "apply") {
            ApplyAll();
        } else if (mode == "add-car" && args.size() == 5) {
            LoadCarDatabase();
            host.pickedFile = args[4];
            Go();
            AddCar(nullptr);
        } else if (mode == "remove" && args.size() <= 5) {
            RemoveUnusedAddons(args.size() == 5 ? std::stoi(args[4]) : kRemovalsPerRun);
        } else if (mode == "generate") {
            Go();
            RedoInterruptedDatabaseChange();
            RunDatabaseStage(true, CommitDatabaseFiles);
            RecoverInterruptedWork(true);
        } else if (mode == "recover") {
            Go();
            Faults faults;
            return StartUp(faults) ? 0 : 1;
        } else if (mode == "check" && args.size() == 6) {
            int result = Check(args[4], args[5]);
            for (const AskedMessage& message : host.asked)
                std::printf("message \"%s\": %s\n", message.title.c_str(), message.text.c_str());
            return result;
        } else {
            std::fprintf(stderr, "unknown mode or arguments\n");
            return 2;
        }
        return 0;
    } catch (const std::exception& failure) {
        std::printf("failed: %s\n", failure.what());
        return 1;
    } catch (const ProgramEnded&) {
        std::printf("the program ended at once\n");
        return 3;
    }
}
