#include "operations/RecoveryPlan.h"

#include <algorithm>

#include "database/DatabaseFormat.h"

namespace {

using What = RecoveryNotice::What;

class Planner {
public:
    explicit Planner(const RecoveryFacts& facts) : facts_(facts) {}

    RecoveryPlan Run() {
        std::optional<JournalEntry> journal = facts_.databaseGenerated ? std::nullopt : facts_.journal;
        const FolderSwap* swap = journal ? std::get_if<FolderSwap>(&*journal) : nullptr;
        const FolderRebuild* rebuild = journal ? std::get_if<FolderRebuild>(&*journal) : nullptr;
        if (swap && !(IsPlaceholder(swap->placeholder) && IsCar(swap->to) && (!swap->from || IsCar(*swap->from))))
            swap = nullptr;
        if (rebuild && !(IsPlaceholder(rebuild->placeholder) && IsCar(rebuild->car))) rebuild = nullptr;
        if (journal) {
            if (const auto* commit = std::get_if<DatabaseCommit>(&*journal)) PlanCommit(*commit);
            if (const auto* fill = std::get_if<StoreFolderFill>(&*journal)) PlanFill(*fill);
        }
        for (const std::string& folder : facts_.discardedStoreFolders) Act(RecoveryStep::RemoveStoreFolder, folder);
        for (const CarFolderFacts& folder : facts_.folders) {
            if (swap && swap->placeholder == folder.folder)
                PlanSwap(folder, *swap);
            else if (rebuild && rebuild->placeholder == folder.folder)
                Rebuild(folder.folder, rebuild->car);
            else if (OnlyDiscardedCopies(folder))
                RemoveDiscardedCopies(folder);
            else
                PlanLeftovers(folder);
        }
        plan_.actions.insert(plan_.actions.end(), rebuilds_.begin(), rebuilds_.end());
        return std::move(plan_);
    }

private:
    const RecoveryFacts& facts_;
    RecoveryPlan plan_;
    std::vector<RecoveryAction> rebuilds_;

    bool IsCar(short car) const { return car >= 1 && car <= facts_.carCount; }
    bool IsPlaceholder(const std::string& name) const {
        return std::any_of(facts_.folders.begin(), facts_.folders.end(), [&](const CarFolderFacts& folder) {
            return folder.folder == name && IsCar(folder.record);
        });
    }

    void Act(RecoveryStep step, const std::string& name, short car = 0) { plan_.actions.push_back({step, name, car, ""}); }
    void Tell(What what, const std::string& folder = {}) { plan_.notices.push_back({what, folder}); }
    void Rebuild(const std::string& folder, short car) {
        rebuilds_.push_back({RecoveryStep::Rebuild, folder, car, ""});
        Tell(What::Rebuilt, folder);
    }

    // The store folders that the car list names once the commit is done: a
    // folder a record names holds a car, whatever the journal says.
    std::vector<std::string> StoreFoldersNamedAfter(const DatabaseCommit& commit) const {
        for (const auto& [name, content] : commit.files) {
            if (name != kCarListFile) continue;
            try {
                std::vector<std::string> named;
                OneBasedTable<CarEntry> cars = ParseCarList(content, name);
                for (int k = 1; k <= cars.Count(); ++k) named.push_back(cars(k).DataFolder);
                return named;
            } catch (const DatabaseError&) {
                // Not a car list: it cannot tell which folders are free, so none is.
                return commit.removedStoreFolders;
            }
        }
        return facts_.namedStoreFolders;
    }

    static bool OnlyDiscardedCopies(const CarFolderFacts& folder) {
        return folder.present && (folder.fresh || folder.old) && (!folder.fresh || folder.freshDiscarded) &&
               (!folder.old || folder.oldDiscarded);
    }

    // Told of when they were first left: tried again quietly.
    void RemoveDiscardedCopies(const CarFolderFacts& folder) {
        if (folder.fresh) Act(RecoveryStep::RemoveFresh, folder.folder);
        if (folder.old) Act(RecoveryStep::RemoveOld, folder.folder);
    }

    // Done again in full: the files get the journal's contents.
    void PlanCommit(const DatabaseCommit& commit) {
        for (const auto& [name, content] : commit.files)
            plan_.actions.push_back({RecoveryStep::WriteFile, name, 0, content});
        std::vector<std::string> named = StoreFoldersNamedAfter(commit);
        for (const std::string& folder : commit.removedStoreFolders)
            if (std::find(named.begin(), named.end(), folder) == named.end())
                Act(RecoveryStep::RemoveStoreFolder, folder);
        Tell(What::DatabaseFinished);
    }

    // The folder is ours only while no record names it.
    void PlanFill(const StoreFolderFill& fill) {
        if (!facts_.storeFolderExists || facts_.storeFolderNamed) return;
        Act(RecoveryStep::RemoveStoreFolder, fill.storeFolder);
        Tell(What::StoreFolderRemoved, fill.storeFolder);
    }

    // The fresh folder is complete; the journal tells both cars.
    void PlanSwap(const CarFolderFacts& folder, const FolderSwap& swap) {
        const std::string& name = folder.folder;
        if (folder.present && !folder.fresh) {
            // The fresh folder is in place; the old one may still be beside it.
            bool recorded = folder.record == swap.to;
            if (!recorded) Act(RecoveryStep::Record, name, swap.to);
            if (folder.old) Act(RecoveryStep::RemoveOld, name);
            if (!recorded || folder.old) Tell(What::Finished, name);
        } else if (folder.present && (folder.old || !swap.from)) {
            // Something put a folder back during the swap, or the old content was never known.
            Rebuild(name, swap.to);
        } else if (folder.present || (folder.old && swap.from)) {
            // Taken back: the swap had not begun, or the old folder goes back in
            // place. Once the fresh folder starts to go, the journal's word that
            // it is complete no longer holds.
            Act(RecoveryStep::ForgetJournal, "");
            PlanLeftovers(folder);
        } else if (folder.fresh) {
            Act(RecoveryStep::PutFreshIn, name);
            if (folder.record != swap.to) Act(RecoveryStep::Record, name, swap.to);
            if (folder.old) Act(RecoveryStep::RemoveOld, name);
            Tell(What::Finished, name);
        } else {
            Rebuild(name, swap.to);
        }
    }

    // No journal speaks for the folder: a fresh folder may be unfinished, an
    // old one is whole (only a whole game folder is renamed aside).
    void PlanLeftovers(const CarFolderFacts& folder) {
        const std::string& name = folder.folder;
        if (!folder.fresh && !folder.old) return;
        if (!folder.present && folder.old) {
            Act(RecoveryStep::PutOldBack, name);
            if (folder.fresh) Act(RecoveryStep::RemoveFresh, name);
            Tell(What::Restored, name);
        } else if (folder.present && !folder.old) {
            Act(RecoveryStep::RemoveFresh, name);
            Tell(What::KeptOld, name);
        } else if (IsCar(folder.record)) {
            // Which car the game folder holds is not known, or it is missing.
            Rebuild(name, folder.record);
        } else {
            if (folder.fresh) Act(RecoveryStep::RemoveFresh, name);
            if (folder.old) Act(RecoveryStep::RemoveOld, name);
            Tell(What::CopiesRemoved, name);
        }
    }
};

}  // namespace

bool RecoveryPlan::NeedsCd() const {
    return std::any_of(actions.begin(), actions.end(),
                       [](const RecoveryAction& action) { return action.step == RecoveryStep::Rebuild; });
}

RecoveryPlan PlanRecovery(const RecoveryFacts& facts) { return Planner(facts).Run(); }
