#include "system/StateChecker.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <variant>

#include "database/CarDatabase.h"
#include "database/DataFolder.h"
#include "database/DatabaseFormat.h"
#include "game/GameInstall.h"
#include "operations/Journal.h"
#include "operations/Leftovers.h"
#include "operations/Startup.h"
#include "support/FakeHost.h"
#include "support/ScriptedFront.h"
#include "support/TempFolder.h"
#include "system/CrashSteps.h"

namespace {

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

// What "damage" does to placeholder i's folder.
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

}  // namespace

Contents FolderContents(const std::string& folder, bool bytes) {
    Contents contents;
    AddFiles(folder, contents, bytes);
    return contents;
}

// The same size where a file is overwritten.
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

namespace {

// What a placeholder's game folder holds with the car: the stock files, the car's over them.
Contents Expected(const std::string& placeholder, short car) {
    Contents contents;
    AddFiles(gCdDrive + "cars\\" + placeholder + "\\", contents);
    AddFiles(gAppDir + "cardata\\" + gCars(car).DataFolder + "\\", contents);
    return contents;
}

bool KeptCopyFailed(const ScriptedFront& front) {
    return std::any_of(front.messages.begin(), front.messages.end(), [](const FrontMessage& message) {
        return std::holds_alternative<KeptCopyFailedReport>(message);
    });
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

// Start-up as the program does it before its main window shows, under
// `front`: true when it gets there with the interrupted work finished; a
// database that does not load counts in `unloadable`, any other failure, a
// kept copy that could not be made, or a journal left because a step could
// not be done (every change would wait for it), in `lockouts`.
bool StartUp(Faults& faults, const ScriptedFront& front) {
    try {
        PrepareCarData(DecideStartup(gAppDir, false).generate);
        if (KeptCopyFailed(front)) {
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

// What start-up asked and told, in order.
void PrintMessages(const ScriptedFront& front) {
    for (const FrontMessage& message : front.messages) std::printf("%s\n", Described(message).c_str());
}

}  // namespace

// A start of the program checked, with a host and a front of its own: nothing asked or told yet.
void Check(const std::string& packageFiles, const std::string& kept, bool damaged, bool pauseAtSteps) {
    FakeHost host;
    ScriptedFront front;
    Faults faults;
    if (pauseAtSteps) PauseBeforeEachFileStep();
    bool started = StartUp(faults, front);
    if (pauseAtSteps) std::printf("file steps %d\n", StopListeningToFileSteps());
    if (started) {
        CheckPlaceholders(faults, damaged);
        CheckStoreAndLeftovers(packageFiles, kept, faults);
    }
    std::printf("missing %d mixed %d records %d unloadable %d leftovers %d lockouts %d\n", faults.missing,
                faults.mixed, faults.recordsWrong, faults.unloadable, faults.leftovers, faults.lockouts);
    PrintMessages(front);
}

bool StartsUp() {
    ScriptedFront front;
    Faults faults;
    bool started = StartUp(faults, front);
    PrintMessages(front);
    return started;
}

void StartAfresh(const std::vector<std::string>& args) {
    gGameDir = args[1];
    gCdDrive = gRegistryCdDrive = args[2];  // the CD folder stands in for the registry's drive
    gAppDir = args[3];
    gCars.Clear();
    gPlaceholders.Clear();
    gAppliedPlaceholders.Clear();
}

// A check that fails prints no counts, as a process that fails would.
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
