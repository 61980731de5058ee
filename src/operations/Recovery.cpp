/*
 * Gathers facts from the journal, the leftovers list, the loaded car list and the game's cars
 * folder, has PlanRecovery choose the actions, and runs them in plan order. Failed deletions are
 * collected and left for the next start; any other failing step throws out of Recover with the
 * journal kept, and gUnfinished then makes FinishInterruptedWork run the whole stage again.
 */
#include "operations/Recovery.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "database/CarDatabase.h"
#include "database/DataFolder.h"
#include "database/DatabaseFormat.h"
#include "game/GameInstall.h"
#include "operations/CarFolderRebuild.h"
#include "operations/DatabaseChange.h"
#include "operations/Front.h"
#include "operations/Journal.h"
#include "operations/Leftovers.h"
#include "operations/RecoveryPlan.h"
#include "platform/FileOps.h"
#include "platform/Host.h"
#include "platform/Listing.h"
#include "platform/Text.h"
#include "platform/TextFile.h"

namespace {

// The names of the game's car folders that have a folder of ours beside them.
std::vector<std::string> FoldersWithLeftovers() {
    // A folder with both copies, say "911t.vantrell-new" and "911t.vantrell-old", yields "911t"
    // once; each listed entry is checked again as a folder ending in the suffix.
    std::vector<std::string> names;
    for (const std::string suffix : {kFreshSuffix, kOldSuffix})
        for (const ListedEntry& entry : ListEntries(GameCarFolder("*" + suffix), Listing::WithFolders)) {
            std::string name = entry.name.substr(0, entry.name.size() - suffix.size());
            if (entry.IsFolder() && HasSuffix(entry.name, suffix) &&
                std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
    return names;
}

// Both place and name must match, so a store folder and a game copy of the same name never match
// each other.
bool Listed(const std::vector<Leftover>& leftovers, Leftover::Place place, const std::string& name) {
    return std::find(leftovers.begin(), leftovers.end(), Leftover{place, name}) != leftovers.end();
}

bool NamedByACar(const std::string& storeFolder) {
    for (int k = 1; k <= gCars.Count(); ++k)
        if (gCars(k).DataFolder == storeFolder) return true;
    return false;
}

// record is the car the assignment applies to the placeholder, or 0 when PlaceholderIndex gives 0;
// the discarded flags come only from the leftovers list, not from disk.
CarFolderFacts FolderFacts(const std::string& name, const std::vector<Leftover>& leftovers) {
    std::string game = GameCarFolder(name);
    int i = PlaceholderIndex(name);
    return {name,
            FolderExists(game),
            FolderExists(game + kFreshSuffix),
            FolderExists(game + kOldSuffix),
            i ? gAppliedPlaceholders(i).CarIndex : short{0},
            Listed(leftovers, Leftover::Place::Game, name + kFreshSuffix),
            Listed(leftovers, Leftover::Place::Game, name + kOldSuffix)};
}

RecoveryFacts GatherFacts(std::optional<JournalEntry> journal, bool databaseGenerated,
                          const std::vector<Leftover>& leftovers) {
    RecoveryFacts facts;
    facts.databaseGenerated = databaseGenerated;
    facts.carCount = gCars.Count();
    // A listed store folder counts as rubbish only while no loaded car names it and something is
    // still at its path.
    for (const Leftover& leftover : leftovers)
        if (leftover.place == Leftover::Place::Store && !NamedByACar(leftover.name) &&
            !NothingAt(LeftoverPath(leftover)))
            facts.discardedStoreFolders.push_back(leftover.name);
    std::vector<std::string> names = FoldersWithLeftovers();
    std::string placeholder;
    if (journal) {
        if (const auto* swap = std::get_if<FolderSwap>(&*journal)) placeholder = swap->placeholder;
        if (const auto* rebuild = std::get_if<FolderRebuild>(&*journal)) placeholder = rebuild->placeholder;
        if (const auto* fill = std::get_if<StoreFolderFill>(&*journal)) {
            // Only a StoreFolderFill journal sets these two facts; for other journals they stay
            // false.
            facts.storeFolderExists = !NothingAt(CarDataFolder(fill->storeFolder));
            facts.storeFolderNamed = NamedByACar(fill->storeFolder);
        }
    }
    for (int k = 1; k <= gCars.Count(); ++k) facts.namedStoreFolders.push_back(gCars(k).DataFolder);
    // The journal's placeholder is added even with no copies beside it, since the planner must see
    // its folder to finish or rebuild it.
    if (!placeholder.empty() && std::find(names.begin(), names.end(), placeholder) == names.end())
        names.push_back(placeholder);
    for (const std::string& name : names) facts.folders.push_back(FolderFacts(name, leftovers));
    facts.journal = std::move(journal);
    return facts;
}

void RecordCar(const std::string& placeholder, short car) {
    int i = PlaceholderIndex(placeholder);
    RecordAppliedCar(i, car);
    ChooseCar(i, car);
}

void RebuildFolder(const std::string& placeholder, short car) {
    int i = PlaceholderIndex(placeholder);
    ChooseCar(i, car);
    // Known() is reached only when RebuildCarFolder returns; if it throws, `unknown` is destroyed
    // without it.
    AppliedCarUnknown unknown(i);
    RebuildFolders held;
    RebuildCarFolder(i, car, held);
    unknown.Known();
}

// The folders whose deletion failed, each once, with the failure's text.
using DeletionFailures = std::vector<std::pair<Leftover, std::string>>;

// Rubbish that cannot go now stays for the next start: it never stops this one.
void DeleteRubbish(const Leftover& leftover, DeletionFailures& failures) {
    std::optional<std::string> failure = DeleteOrLeaveForNextStart(leftover);
    if (!failure) return;
    // Each leftover is kept once, with its first failure's text, however many actions try to
    // delete it.
    for (const auto& [known, text] : failures)
        if (known == leftover) return;
    failures.emplace_back(leftover, *failure);
}

void Execute(const RecoveryAction& action, DeletionFailures& failures) {
    std::string game = GameCarFolder(action.name);
    // Only deletions go through DeleteRubbish; renames, records, rebuilds and writes throw out of
    // Recover when they fail.
    switch (action.step) {
        case RecoveryStep::ForgetJournal: ClearJournal(gAppDir); break;
        case RecoveryStep::RemoveFresh:
            DeleteRubbish({Leftover::Place::Game, action.name + kFreshSuffix}, failures);
            break;
        case RecoveryStep::RemoveOld:
            DeleteRubbish({Leftover::Place::Game, action.name + kOldSuffix}, failures);
            break;
        case RecoveryStep::PutOldBack: RenameFolder(game + kOldSuffix, game); break;
        case RecoveryStep::PutFreshIn: RenameFolder(game + kFreshSuffix, game); break;
        case RecoveryStep::Record: RecordCar(action.name, action.car); break;
        case RecoveryStep::Rebuild: RebuildFolder(action.name, action.car); break;
        case RecoveryStep::RemoveStoreFolder: DeleteRubbish({Leftover::Place::Store, action.name}, failures); break;
        case RecoveryStep::WriteFile: WriteDatabaseFile(action.name, action.content); break;
    }
}

// The store folder, or the car folder whose copy, a leftover is.
std::string FolderOf(const Leftover& leftover) {
    if (leftover.place == Leftover::Place::Store) return leftover.name;
    // Strips either suffix so a game copy maps to the folder a notice names: "911t.vantrell-new"
    // gives "911t".
    for (const std::string suffix : {kFreshSuffix, kOldSuffix})
        if (HasSuffix(leftover.name, suffix)) return leftover.name.substr(0, leftover.name.size() - suffix.size());
    return leftover.name;
}

// What was done: a deletion that failed is told as a failure, not as done.
std::vector<RecoveryNotice> NoticesOfWhatWasDone(const RecoveryPlan& plan, const DeletionFailures& failures) {
    std::vector<RecoveryNotice> done;
    for (const RecoveryNotice& notice : plan.notices)
        if (std::none_of(failures.begin(), failures.end(), [&](const auto& failure) {
                return notice.OnlyClaimsDeletion() && notice.folder == FolderOf(failure.first);
            }))
            done.push_back(notice);
    return done;
}

// Finishes the interrupted work; throws when a step cannot be done now.
void Recover(bool databaseGenerated) {
    // Checked on disk apart from ReadJournal, which gives none for a damaged journal too, so such
    // a file still reaches ClearJournal below.
    bool journalFound = !NothingAt(gAppDir + kJournalFile);
    std::vector<Leftover> toldBefore = ReadLeftovers();
    RecoveryPlan plan = PlanRecovery(GatherFacts(ReadJournal(gAppDir), databaseGenerated, toldBefore));
    DeletionFailures failures;
    // Nothing planned and no journal file: only the leftovers list is tidied, and nothing is told.
    if (plan.actions.empty() && !journalFound) {
        ForgetDeletedLeftovers();
        return;
    }
    bool databaseWritten = false;
    for (const RecoveryAction& action : plan.actions) {
        Execute(action, failures);
        databaseWritten = databaseWritten || action.step == RecoveryStep::WriteFile;
    }
    // Reloaded once, after every action, so the loaded cars match the files just written.
    if (databaseWritten) LoadCarDatabase();
    // Reached only when every action succeeded or failed as a deletion; an exception above leaves
    // the journal for the next try.
    ClearJournal(gAppDir);
    ForgetDeletedLeftovers();
    std::vector<RecoveryNotice> done = NoticesOfWhatWasDone(plan, failures);
    if (!done.empty()) TheFront().TellRecovered(done);
    std::vector<std::string> newFailures;
    // A folder already on the list at this start was told of before, so failing again now it is
    // not told twice; only newly left folders are.
    for (const auto& [leftover, text] : failures)
        if (std::find(toldBefore.begin(), toldBefore.end(), leftover) == toldBefore.end()) newFailures.push_back(text);
    if (!newFailures.empty())
        TheFront().TellLeftForNextStart(newFailures);
}


// Set when start-up could not finish: the journal still speaks for the game's
// folders, so no change may write another one until it is done.
struct Unfinished {
    // databaseGenerated is kept so that the retry plans with the same flag as the start did.
    bool pending = false;
    bool databaseGenerated = false;
} gUnfinished;

}  // namespace

void RecoverInterruptedWork(bool databaseGenerated) {
    gUnfinished = {};
    try {
        Recover(databaseGenerated);
    } catch (const std::exception& failure) {
        // The start goes on after the player is told.
        gUnfinished = {true, databaseGenerated};
        TheFront().TellUnfinished(failure.what());
    }
}

void FinishInterruptedWork() {
    if (!gUnfinished.pending) return;
    try {
        Recover(gUnfinished.databaseGenerated);
    } catch (const std::exception& failure) {
        // gUnfinished stays pending, so the next change tries the whole recovery again.
        throw UnfinishedWork(failure.what());
    }
    gUnfinished = {};
}
