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
// Message boxes answer as the tests' host answers them (OK; Cancel to the CD
// prompt) and the check prints them; pauses take no time.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "database/CarDatabase.h"
#include "database/CarTableEdits.h"
#include "database/DataFolder.h"
#include "database/DatabaseFormat.h"
#include "game/GameInstall.h"
#include "operations/Apply.h"
#include "operations/CarFolderCheck.h"
#include "operations/CarStoreRemoval.h"
#include "operations/DatabaseChange.h"
#include "operations/Front.h"
#include "operations/Journal.h"
#include "operations/Leftovers.h"
#include "operations/Recovery.h"
#include "operations/RecoveryPlan.h"
#include "operations/Startup.h"
#include "platform/Host.h"
#include "platform/TextFile.h"
#include "support/FakeHost.h"
#include "support/TempFolder.h"
#include "system/CrashSteps.h"
#include "ui/AddCar.h"
#include "ui/PlayerFront.h"
#include "ui/frmStatus.h"

namespace {

void Go() {
    std::printf("go\n");
    std::fflush(stdout);
}

// Start-up's own questions answered as the mode needs; everything else shown
// and asked as the program does it, where the host answers.
class DriverFront final : public Front {
public:
    bool takeGameFolders = false;
    // A kept copy that could not be made ends the mode, unless the start-up
    // that is checked goes on and counts it.
    bool countKeptCopyFailure = false;
    bool keptCopyFailed = false;

    void Show(const Progress& progress) override { WindowsFront().Show(progress); }
    void Linger() override { WindowsFront().Linger(); }
    void Hide() override { WindowsFront().Hide(); }
    void HideWhenIdle() override { WindowsFront().HideWhenIdle(); }
    bool AskForCd(const std::string& drive) override { return WindowsFront().AskForCd(drive); }
    void TellRecovered(const std::vector<RecoveryNotice>& done) override { WindowsFront().TellRecovered(done); }
    void TellLeftForNextStart(const std::vector<std::string>& failures) override {
        WindowsFront().TellLeftForNextStart(failures);
    }
    void TellUnfinished(const std::string& reason) override { WindowsFront().TellUnfinished(reason); }
    bool TakeGameFolders(const std::vector<std::string>&, const std::string&) override { return takeGameFolders; }
    void TellKeptCopyFailed(const std::string& reason) override {
        if (!countKeptCopyFailure) throw std::runtime_error(reason);
        std::printf("start-up could not keep the stock cars: %s\n", reason.c_str());
        keptCopyFailed = true;
    }
} gFront;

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

// What "damage" does to placeholder i's folder, on a folder that held `expected`:
// nothing when it leaves the placeholder alone, no folder when it deletes it.
enum class Damage { None, RemoveFile, OverwriteFile, AddFile, RemoveFolder };

Damage DamageOf(int i) {
    switch (i % 8) {
        case 1: return Damage::RemoveFile;
        case 3: return Damage::OverwriteFile;
        case 5: return Damage::AddFile;
        case 7: return Damage::RemoveFolder;
        default: return Damage::None;
    }
}

constexpr char kAddedFile[] = "added by hand.txt";

// The folder's contents after the damage; the same size where a file is overwritten.
std::optional<Contents> Damaged(int i, Contents contents) {
    switch (DamageOf(i)) {
        case Damage::None: break;
        case Damage::RemoveFile: contents.erase(contents.begin()); break;
        case Damage::OverwriteFile: contents.begin()->second[0] ^= 0x55; break;
        case Damage::AddFile: contents[kAddedFile] = "left here"; break;
        case Damage::RemoveFolder: return std::nullopt;
    }
    return contents;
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

struct Faults {
    int missing = 0, mixed = 0, recordsWrong = 0, unloadable = 0, leftovers = 0, lockouts = 0;
};

// With `damaged`, a folder as "damage" left it counts as right: a repair may not have reached it.
void CheckPlaceholders(Faults& faults, bool damaged) {
    for (int i = 1; i <= gAppliedPlaceholders.Count(); ++i) {
        const PlaceholderEntry& placeholder = gAppliedPlaceholders(i);
        std::string game = gGameDir + "cars\\" + placeholder.Folder + "\\";
        Contents expected = Expected(placeholder.Folder, placeholder.CarIndex);
        std::optional<Contents> asDamaged = Damaged(i, expected);
        if (!Exists(game)) {
            if (damaged && !asDamaged) continue;
            std::printf("missing: %s\n", placeholder.Folder.c_str());
            ++faults.missing;
            continue;
        }
        Contents found = FolderContents(game);
        if (found == expected || (damaged && asDamaged && found == *asDamaged)) continue;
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
    auto countOurs = [&](const std::string& parent, const std::string& folder) {
        for (const std::string& name : EntriesIn(parent + folder + "\\"))
            if (name.find(".vantrell-") != std::string::npos) {
                std::printf("leftover: %s\\%s\n", folder.c_str(), name.c_str());
                ++faults.leftovers;
            }
    };
    countOurs(gGameDir, "cars");
    for (int i = 1; i <= gAppliedPlaceholders.Count(); ++i) {
        const std::string& folder = gAppliedPlaceholders(i).Folder;
        std::string copy = gAppDir + "stockcars\\" + folder + "\\";
        if (!Exists(copy)) {
            std::printf("missing kept copy: %s\n", folder.c_str());
            ++faults.missing;
        } else if (FolderContents(copy) != FolderContents(gCdDrive + "cars\\" + folder + "\\")) {
            std::printf("mixed kept copy: %s\n", folder.c_str());
            ++faults.mixed;
        }
    }
    countOurs(gAppDir, "stockcars");
    if (Exists(gAppDir + "stockcars.vantrell-new")) {
        std::printf("leftover: stockcars.vantrell-new\n");
        ++faults.leftovers;
    }
    // Nothing holds a file here: no folder is left for a later start.
    for (const char* file : {kJournalFile, kLeftoversFile})
        if (Exists(gAppDir + file)) {
            std::printf("leftover: %s\n", file);
            ++faults.leftovers;
        }
}

// Start-up as the program does it before its main window shows: true when
// it gets there with the interrupted work finished; a database that does not
// load counts in `unloadable`, any other failure, or a journal left because a
// step could not be done (every change would wait for it), in `lockouts`.
bool StartUp(Faults& faults) {
    gFront.countKeptCopyFailure = true;
    gFront.keptCopyFailed = false;
    try {
        PrepareCarData(DecideStartup(gAppDir, false).generate);
        if (gFront.keptCopyFailed) {
            ++faults.lockouts;
            return false;
        }
        if (!Exists(gAppDir + kJournalFile)) return true;
        std::printf("start-up left the journal: changes wait\n");
    } catch (const DatabaseError& failure) {
        std::printf("start-up failed: %s\n", failure.what());
        ++faults.unloadable;
        return false;
    } catch (const std::exception& failure) {
        std::printf("start-up failed: %s\n", failure.what());
    } catch (const ProgramEnded&) {
        std::printf("start-up ended the program\n");
    }
    ++faults.lockouts;
    return false;
}

// A start of the program checked, with a host of its own: no message asked yet.
// With `damaged`, a folder as "damage" left it is no fault.
void Check(const std::string& packageFiles, const std::string& kept, bool damaged, bool pauseAtSteps) {
    FakeHost host;
    Faults faults;
    if (pauseAtSteps) PauseBeforeEachFileStep();
    bool started = StartUp(faults);
    if (pauseAtSteps) std::printf("file steps %d\n", StopListeningToFileSteps());
    if (started) {
        CheckPlaceholders(faults, damaged);
        CheckStoreAndLeftovers(packageFiles, kept, faults);
    }
    std::printf("missing %d mixed %d records %d unloadable %d leftovers %d lockouts %d\n", faults.missing,
                faults.mixed, faults.recordsWrong, faults.unloadable, faults.leftovers, faults.lockouts);
    for (const AskedMessage& message : host.asked)
        std::printf("message \"%s\": %s\n", message.title.c_str(), message.text.c_str());
}

// What the program holds when it starts: the folders it is given, no table
// loaded, no notice shown. Set before each start that shares this process.
void StartAfresh(const std::vector<std::string>& args) {
    gGameDir = args[1];
    gCdDrive = gRegistryCdDrive = args[2];  // the CD folder stands in for the registry's drive
    gAppDir = args[3];
    gCars.Clear();
    gPlaceholders.Clear();
    gAppliedPlaceholders.Clear();
    DestroyStatusWindow();
}

// One check after another, on the state the crash test lays out before each
// command; a check that fails prints no counts, as a process that fails would.
int CheckStates(const std::vector<std::string>& args) {
    char command[MAX_PATH + 16];
    while (std::fgets(command, sizeof command, stdin)) {
        std::string line(command, std::strcspn(command, "\r\n"));
        std::size_t space = line.find(' ');
        std::string verb = line.substr(0, space), kept = space == std::string::npos ? "" : line.substr(space + 1);
        if ((verb != "check" && verb != "examine") || kept.empty()) {
            std::fprintf(stderr, "unknown command: %s\n", line.c_str());
            return 2;
        }
        StartAfresh(args);
        try {
            // "KEPT damaged": the folders as "damage" left them are no fault.
            bool damaged = kept.ends_with(" damaged");
            if (damaged) kept.resize(kept.size() - std::strlen(" damaged"));
            Check(args[4], kept, damaged, verb == "examine");
        } catch (const std::exception& failure) {
            std::printf("failed: %s\n", failure.what());
        }
        StopListeningToFileSteps();
        std::printf("checked\n");
        std::fflush(stdout);
    }
    return 0;
}

// Runs one mode; the modes that start the program (check, check-states) give each start a host of its own.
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
         gFront.takeGameFolders = true;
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
         Faults faults;
         return StartUp(faults) ? 0 : 1;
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
    InstallFront(&gFront);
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
