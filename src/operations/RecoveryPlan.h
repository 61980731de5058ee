#pragma once
// What start-up does about a change that a kill or power cut interrupted,
// decided from the journal and from what lies in the game's cars folder and
// the car store, without touching anything.
//
// A placeholder's game folder is rebuilt beside it, under kFreshSuffix, and
// flushed to disk; then the journal names the swap; the game folder is renamed
// aside to kOldSuffix, the fresh one renamed in, the assignment records the
// new car, and the old folder is deleted. So a fresh folder without a swap in
// the journal may be unfinished and is only ever deleted; with a swap it is
// complete.
#include <optional>
#include <string>
#include <vector>

#include "operations/JournalFormat.h"

// Beside a game car folder while it is rebuilt; names the game never uses.
inline constexpr char kFreshSuffix[] = ".vantrell-new";
inline constexpr char kOldSuffix[] = ".vantrell-old";

// One folder name under the game's cars folder, as start-up finds it.
struct CarFolderFacts {
    std::string folder;
    bool present = false;  // the folder itself
    bool fresh = false;    // folder + kFreshSuffix
    bool old = false;      // folder + kOldSuffix
    short record = 0;      // the car the assignment gives it; 0 when it is no placeholder
    // The copies beside it are rubbish that an earlier start or change could
    // not delete (and has told of): the game folder was whole and recorded.
    bool freshDiscarded = false;
    bool oldDiscarded = false;
};

struct RecoveryFacts {
    // Missing and damaged journals alike: nothing was under way.
    std::optional<JournalEntry> journal;
    // The database was written afresh at this start, so the journal's car
    // numbers and records are no longer those of the files.
    bool databaseGenerated = false;
    int carCount = 0;
    // The journal's placeholder and every folder with a leftover beside it.
    std::vector<CarFolderFacts> folders;
    // For a StoreFolderFill journal: the store folder exists; a car list record names it.
    bool storeFolderExists = false;
    bool storeFolderNamed = false;
    // The store folders that the car list as loaded names.
    std::vector<std::string> namedStoreFolders;
    // Store folders that an earlier start or change could not delete and
    // that no car record names: rubbish, already told of.
    std::vector<std::string> discardedStoreFolders;
};

enum class RecoveryStep {
    ForgetJournal,      // delete the journal: what follows takes its swap back
    RemoveFresh,        // delete name + kFreshSuffix
    RemoveOld,          // delete name + kOldSuffix
    PutOldBack,         // rename name + kOldSuffix to name
    PutFreshIn,         // rename name + kFreshSuffix to name
    Record,             // the assignment gives placeholder name the car
    Rebuild,            // build placeholder name afresh for the car (needs the CD); clears its leftovers first
    RemoveStoreFolder,  // delete "cardata\" + name, when it exists
    WriteFile,          // give the database file name the content
};

struct RecoveryAction {
    RecoveryStep step;
    std::string name;
    short car = 0;
    std::string content;
    bool operator==(const RecoveryAction&) const = default;
};

// One thing start-up did about a change that was cut short, for the player.
struct RecoveryNotice {
    enum class What {
        Rebuilt,             // the car folder, after an interrupted apply
        Finished,            // the car folder's swap
        Restored,            // the car folder as it was before
        KeptOld,             // the old car in the car folder
        CopiesRemoved,       // the car folder's leftover copies
        StoreFolderRemoved,  // of a car whose adding was interrupted
        DatabaseFinished,    // saving the car database
    };
    What what;
    std::string folder;  // the placeholder's or the store's; none for the database
    bool operator==(const RecoveryNotice&) const = default;
    // True when it says no more than that the folder's leftovers were
    // deleted: not to be told when that deletion failed.
    bool OnlyClaimsDeletion() const { return what == What::CopiesRemoved || what == What::StoreFolderRemoved; }
};

struct RecoveryPlan {
    // In order: a record is written before the folder that proves it is
    // deleted, and rebuilds come last, since each writes a journal of its own.
    std::vector<RecoveryAction> actions;
    // Each thing the user is told; none when nothing was done.
    std::vector<RecoveryNotice> notices;
    bool NeedsCd() const;
};

RecoveryPlan PlanRecovery(const RecoveryFacts& facts);
