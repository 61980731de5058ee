#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>

#include "operations/RecoveryPlan.h"

namespace {

// A folder as found: "GNO" for the game folder, the fresh and the old one
// beside it, "-" for each that is missing; "n" and "o" for a copy that an
// earlier start could not delete and listed as rubbish.
CarFolderFacts Folder(const std::string& name, const char* found, short record) {
    return {name,   found[0] == 'G', found[1] == 'N' || found[1] == 'n', found[2] == 'O' || found[2] == 'o', record,
            found[1] == 'n', found[2] == 'o'};
}

std::vector<std::string> Described(const RecoveryPlan& plan) {
    static const std::map<RecoveryStep, std::string> kNames = {
        {RecoveryStep::ForgetJournal, "ForgetJournal"}, {RecoveryStep::RemoveFresh, "RemoveFresh"}, {RecoveryStep::RemoveOld, "RemoveOld"},
        {RecoveryStep::PutOldBack, "PutOldBack"},   {RecoveryStep::PutFreshIn, "PutFreshIn"},
        {RecoveryStep::Record, "Record"},           {RecoveryStep::Rebuild, "Rebuild"},
        {RecoveryStep::RemoveStoreFolder, "RemoveStoreFolder"}, {RecoveryStep::WriteFile, "WriteFile"}};
    std::vector<std::string> lines;
    for (const RecoveryAction& action : plan.actions) {
        std::string line = kNames.at(action.step);
        if (!action.name.empty()) line += " " + action.name;
        if (action.car) line += " " + std::to_string(action.car);
        if (!action.content.empty()) line += " \"" + action.content + "\"";
        lines.push_back(line);
    }
    return lines;
}

using What = RecoveryNotice::What;

}  // namespace

void PrintTo(const RecoveryNotice& notice, std::ostream* out) {
    *out << "notice " << static_cast<int>(notice.what) << " '" << notice.folder << "'";
}

namespace {

const RecoveryNotice kRestored = RecoveryNotice{What::Restored, "f50"};
const RecoveryNotice kFinished = RecoveryNotice{What::Finished, "f50"};
const RecoveryNotice kKept = RecoveryNotice{What::KeptOld, "f50"};
const RecoveryNotice kRebuilt = RecoveryNotice{What::Rebuilt, "f50"};

struct PlanCase {
    const char* name;
    std::optional<JournalEntry> journal;
    std::vector<CarFolderFacts> folders;
    std::vector<std::string> actions;
    std::vector<RecoveryNotice> notices;
    bool generated = false;
    bool storeFolderExists = false;
    bool storeFolderNamed = false;
    std::vector<std::string> namedStoreFolders = {};
    std::vector<std::string> discardedStoreFolders = {};
};

class RecoveryPlanTest : public testing::TestWithParam<PlanCase> {};

TEST_P(RecoveryPlanTest, DecidesWhatStartUpDoes) {
    const PlanCase& c = GetParam();
    RecoveryFacts facts;
    facts.journal = c.journal;
    facts.databaseGenerated = c.generated;
    facts.carCount = 5;
    facts.folders = c.folders;
    facts.storeFolderExists = c.storeFolderExists;
    facts.storeFolderNamed = c.storeFolderNamed;
    facts.namedStoreFolders = c.namedStoreFolders;
    facts.discardedStoreFolders = c.discardedStoreFolders;

    RecoveryPlan plan = PlanRecovery(facts);

    EXPECT_EQ(Described(plan), c.actions);
    EXPECT_EQ(plan.notices, c.notices);
    EXPECT_EQ(plan.NeedsCd(), std::any_of(c.actions.begin(), c.actions.end(), [](const std::string& action) {
                  return action.rfind("Rebuild", 0) == 0;
              }));
}

// Car 2 is f50's stock car, car 4 an add-on built on it; the car list has 5 cars.
const FolderSwap kSwap{"f50", 2, 4};
const FolderSwap kSwapFromUnknown{"f50", std::nullopt, 4};
// No action, or no notice.
struct Nothing {
    template <class T>
    operator std::vector<T>() const {
        return {};
    }
} const kNothing;

INSTANTIATE_TEST_SUITE_P(
    Journal, RecoveryPlanTest,
    testing::Values(
        // Nothing was under way.
        PlanCase{"NoJournalNoLeftover", std::nullopt, {Folder("f50", "G--", 2)}, kNothing, kNothing},
        // A swap: the fresh folder is complete on disk.
        PlanCase{"SwapDoneAndRecorded", kSwap, {Folder("f50", "G--", 4)}, kNothing, kNothing},
        PlanCase{"SwapDoneNotRecorded", kSwap, {Folder("f50", "G--", 2)}, {"Record f50 4"}, {kFinished}},
        PlanCase{"SwapDoneOldBeside", kSwap, {Folder("f50", "G-O", 2)}, {"Record f50 4", "RemoveOld f50"},
                 {kFinished}},
        PlanCase{"SwapDoneRecordedOldBeside", kSwap, {Folder("f50", "G-O", 4)}, {"RemoveOld f50"}, {kFinished}},
        PlanCase{"SwapNotBegun", kSwap, {Folder("f50", "GN-", 2)}, {"ForgetJournal", "RemoveFresh f50"}, {kKept}},
        PlanCase{"GameFolderRenamedAside", kSwap, {Folder("f50", "-NO", 2)},
                 {"ForgetJournal", "PutOldBack f50", "RemoveFresh f50"}, {kRestored}},
        PlanCase{"GameFolderRenamedAsideFreshGone", kSwap, {Folder("f50", "--O", 2)},
                 {"ForgetJournal", "PutOldBack f50"}, {kRestored}},
        PlanCase{"NoGameFolderBeforeTheSwap", kSwap, {Folder("f50", "-N-", 2)}, {"PutFreshIn f50", "Record f50 4"},
                 {kFinished}},
        PlanCase{"EverythingGone", kSwap, {Folder("f50", "---", 2)}, {"Rebuild f50 4"}, {kRebuilt}},
        PlanCase{"FolderPutBackByHandDuringTheSwap", kSwap, {Folder("f50", "GNO", 2)}, {"Rebuild f50 4"},
                 {kRebuilt}},
        // A swap after a rebuild: the old folder's content was never known.
        PlanCase{"UnknownRenamedAside", kSwapFromUnknown, {Folder("f50", "-NO", 4)},
                 {"PutFreshIn f50", "RemoveOld f50"}, {kFinished}},
        PlanCase{"UnknownNotSwapped", kSwapFromUnknown, {Folder("f50", "GN-", 4)}, {"Rebuild f50 4"}, {kRebuilt}},
        PlanCase{"UnknownRenamedAsideFreshGone", kSwapFromUnknown, {Folder("f50", "--O", 4)}, {"Rebuild f50 4"},
                 {kRebuilt}},
        PlanCase{"UnknownSwapDone", kSwapFromUnknown, {Folder("f50", "G-O", 4)}, {"RemoveOld f50"}, {kFinished}},
        // A rebuild that had not reached its swap is done again.
        PlanCase{"RebuildUnfinished", FolderRebuild{"f50", 4}, {Folder("f50", "GNO", 2)}, {"Rebuild f50 4"},
                 {kRebuilt}},
        PlanCase{"RebuildNotBegun", FolderRebuild{"f50", 2}, {Folder("f50", "G--", 2)}, {"Rebuild f50 2"},
                 {kRebuilt}},
        // The usual kill during an apply: the next placeholder's fresh folder is
        // half built while the journal still names the one finished before.
        PlanCase{"KilledWhileBuildingTheNext",
                 kSwap,
                 {Folder("f50", "G--", 4), Folder("xkr", "GN-", 3)},
                 {"RemoveFresh xkr"},
                 {RecoveryNotice{What::KeptOld, "xkr"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Leftovers that no journal speaks for: left by an older Vantrell, or the
// journal is damaged. A fresh folder may be unfinished; an old one is whole.
INSTANTIATE_TEST_SUITE_P(
    Leftovers, RecoveryPlanTest,
    testing::Values(
        PlanCase{"FreshBesideGameFolder", std::nullopt, {Folder("f50", "GN-", 2)}, {"RemoveFresh f50"}, {kKept}},
        PlanCase{"OldInsteadOfGameFolder", std::nullopt, {Folder("f50", "-NO", 2)},
                 {"PutOldBack f50", "RemoveFresh f50"}, {kRestored}},
        PlanCase{"OldBesideGameFolder", std::nullopt, {Folder("f50", "G-O", 2)}, {"Rebuild f50 2"}, {kRebuilt}},
        PlanCase{"FreshAndOldBesideGameFolder", std::nullopt, {Folder("f50", "GNO", 2)}, {"Rebuild f50 2"},
                 {kRebuilt}},
        PlanCase{"OnlyFresh", std::nullopt, {Folder("f50", "-N-", 2)}, {"Rebuild f50 2"}, {kRebuilt}},
        PlanCase{"NoPlaceholder", std::nullopt, {Folder("traffic", "GNO", 0)},
                 {"RemoveFresh traffic", "RemoveOld traffic"},
                 {RecoveryNotice{What::CopiesRemoved, "traffic"}}},
        PlanCase{"NoPlaceholderOldOnly", std::nullopt, {Folder("traffic", "--O", 0)}, {"PutOldBack traffic"},
                 {RecoveryNotice{What::Restored, "traffic"}}},
        // A journal that does not fit the database is no journal.
        PlanCase{"SwapOfNoPlaceholder", FolderSwap{"traffic", 2, 4}, {Folder("traffic", "-N-", 0)},
                 {"RemoveFresh traffic"}, {RecoveryNotice{What::CopiesRemoved, "traffic"}}},
        PlanCase{"SwapToUnknownCar", FolderSwap{"f50", 2, 6}, {Folder("f50", "-N-", 2)}, {"Rebuild f50 2"},
                 {kRebuilt}},
        PlanCase{"SwapFromUnknownCar", FolderSwap{"f50", 9, 4}, {Folder("f50", "GN-", 2)}, {"RemoveFresh f50"},
                 {kKept}},
        PlanCase{"RebuildOfUnknownCar", FolderRebuild{"f50", 6}, {Folder("f50", "G--", 2)}, kNothing, kNothing},
        // Generated afresh at this start: the journal's numbers name other cars.
        PlanCase{"GeneratedSwap", kSwap, {Folder("f50", "-N-", 2)}, {"Rebuild f50 2"}, {kRebuilt}, true},
        PlanCase{"GeneratedSwapDone", kSwap, {Folder("f50", "G-O", 2)}, {"Rebuild f50 2"}, {kRebuilt}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Copies that an earlier start could not delete: told of then, deleted now
// without a word, unless the journal speaks for the folder or the game
// folder is missing (then they are whatever the rules above make of them).
INSTANTIATE_TEST_SUITE_P(
    Discarded, RecoveryPlanTest,
    testing::Values(
        PlanCase{"OldBesideGameFolder", std::nullopt, {Folder("f50", "G-o", 4)}, {"RemoveOld f50"}, kNothing},
        PlanCase{"FreshAndOldBesideGameFolder", std::nullopt, {Folder("f50", "Gno", 4)},
                 {"RemoveFresh f50", "RemoveOld f50"}, kNothing},
        PlanCase{"FreshBesideGameFolder", std::nullopt, {Folder("f50", "Gn-", 2)}, {"RemoveFresh f50"}, kNothing},
        PlanCase{"NewFreshBesideDiscardedOld", std::nullopt, {Folder("f50", "GNo", 2)}, {"Rebuild f50 2"},
                 {kRebuilt}},
        PlanCase{"NoGameFolder", std::nullopt, {Folder("f50", "--o", 2)}, {"PutOldBack f50"}, {kRestored}},
        PlanCase{"JournalSpeaksForIt", kSwap, {Folder("f50", "-No", 2)},
                 {"ForgetJournal", "PutOldBack f50", "RemoveFresh f50"}, {kRestored}},
        PlanCase{"StoreFolders", std::nullopt, {}, {"RemoveStoreFolder car00007", "RemoveStoreFolder car00008"},
                 kNothing, false, false, false, {}, {"car00007", "car00008"}}),
    [](const auto& info) { return std::string(info.param.name); });

const RecoveryNotice kRemovedStore{What::StoreFolderRemoved, "car04711"};
const RecoveryNotice kCommitted{What::DatabaseFinished, ""};
const char kCarList[] = "Ferrari F50\r\nEA\r\nf50\r\nblank\r\n";
const char kCarListNaming12[] = "Ferrari F50\r\nEA\r\nf50\r\nblank\r\nF\r\nA\r\nf50\r\ncar00012\r\n";
const DatabaseCommit kCommit{{{"vantrell.car.cfg", kCarList}, {"vantrell.assoc.cfg", "f50=2\r\n"}}, {"car00012"}};

INSTANTIATE_TEST_SUITE_P(
    CarStore, RecoveryPlanTest,
    testing::Values(
        // Only a store folder that the journal names and no record names is removed.
        PlanCase{"FillUnfinished", StoreFolderFill{"car04711"}, {}, {"RemoveStoreFolder car04711"}, {kRemovedStore},
                 false, true, false},
        PlanCase{"FillRecorded", StoreFolderFill{"car04711"}, {}, kNothing, kNothing, false, true, true},
        PlanCase{"FillNotBegun", StoreFolderFill{"car04711"}, {}, kNothing, kNothing, false, false, false},
        // After -config the car list names no add-on car: the folder is kept, as -config keeps them.
        PlanCase{"FillThenGenerated", StoreFolderFill{"car04711"}, {}, kNothing, kNothing, true, true, false},
        PlanCase{"FillWithLeftoversToRebuild",
                 StoreFolderFill{"car04711"},
                 {Folder("xkr", "G-O", 3)},
                 {"RemoveStoreFolder car04711", "Rebuild xkr 3"},
                 {kRemovedStore, RecoveryNotice{What::Rebuilt, "xkr"}},
                 false,
                 true,
                 false},
        // A commit is done again in full.
        PlanCase{"Commit",
                 kCommit,
                 {},
                 {"WriteFile vantrell.car.cfg \"" + std::string(kCarList) + "\"",
                  "WriteFile vantrell.assoc.cfg \"f50=2\r\n\"", "RemoveStoreFolder car00012"},
                 {kCommitted}},
        // A store folder that the car list names holds a car, whatever the journal says.
        PlanCase{"CommitsCarListNamesTheFolder",
                 DatabaseCommit{{{"vantrell.car.cfg", kCarListNaming12}}, {"car00012"}},
                 {},
                 {"WriteFile vantrell.car.cfg \"" + std::string(kCarListNaming12) + "\""},
                 {kCommitted}},
        PlanCase{"CommitsCarListUnreadable",
                 DatabaseCommit{{{"vantrell.car.cfg", "cars"}}, {"car00012"}},
                 {},
                 {"WriteFile vantrell.car.cfg \"cars\""},
                 {kCommitted}},
        PlanCase{"LoadedCarListNamesTheFolder",
                 DatabaseCommit{{{"vantrell.assoc.cfg", "f50=2\r\n"}}, {"car00012", "car00013"}},
                 {},
                 {"WriteFile vantrell.assoc.cfg \"f50=2\r\n\"", "RemoveStoreFolder car00013"},
                 {kCommitted},
                 false,
                 false,
                 false,
                 {"blank", "car00012"}},
        PlanCase{"CommitThenGenerated", kCommit, {}, kNothing, kNothing, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Every moment of a kill, also during the recovery that follows it and the one
// after that: the rebuild as Apply and recovery do it, a step at a time, on a
// model of two placeholders' folders, their records and the journal.
struct Copy {
    short car;
    bool whole;
};

struct PlaceholderModel {
    std::optional<Copy> game, fresh, old;
    short record = 0;
};

struct World {
    std::map<std::string, PlaceholderModel> placeholders;
    std::optional<JournalEntry> journal;
};

using Step = std::function<void(World&)>;

void AddRemoval(std::vector<Step>& steps, const std::string& name, std::optional<Copy> PlaceholderModel::*which) {
    steps.push_back([=](World& w) {
        if (auto& copy = w.placeholders[name].*which) copy->whole = false;
    });
    steps.push_back([=](World& w) { (w.placeholders[name].*which).reset(); });
}

// One step: the folder beside the game folder is renamed to it.
void AddRenameIn(std::vector<Step>& steps, const std::string& name, std::optional<Copy> PlaceholderModel::*which) {
    steps.push_back([=](World& w) {
        PlaceholderModel& p = w.placeholders[name];
        p.game = p.*which;
        (p.*which).reset();
    });
}

// Builds the fresh folder, flushes it, then swaps it in; `from` is unknown for a rebuild.
std::vector<Step> RebuildSteps(const std::string& name, std::optional<short> from, short to) {
    std::vector<Step> steps;
    if (!from) steps.push_back([=](World& w) { w.journal = FolderRebuild{name, to}; });
    AddRemoval(steps, name, &PlaceholderModel::fresh);
    AddRemoval(steps, name, &PlaceholderModel::old);
    steps.push_back([=](World& w) { w.placeholders[name].fresh = Copy{to, false}; });
    steps.push_back([=](World& w) { w.placeholders[name].fresh = Copy{to, true}; });
    steps.push_back([=](World& w) { w.journal = FolderSwap{name, from, to}; });
    steps.push_back([=](World& w) {
        PlaceholderModel& p = w.placeholders[name];
        if (p.game) p.old = p.game;
        p.game.reset();
    });
    AddRenameIn(steps, name, &PlaceholderModel::fresh);
    steps.push_back([=](World& w) { w.placeholders[name].record = to; });
    AddRemoval(steps, name, &PlaceholderModel::old);
    return steps;
}

std::vector<Step> RecoverySteps(const World& world) {
    RecoveryFacts facts;
    facts.journal = world.journal;
    facts.carCount = 5;
    for (const auto& [name, p] : world.placeholders)
        facts.folders.push_back({name, p.game.has_value(), p.fresh.has_value(), p.old.has_value(), p.record});
    std::vector<Step> steps;
    for (const RecoveryAction& action : PlanRecovery(facts).actions) {
        const std::string name = action.name;
        const short car = action.car;
        switch (action.step) {
            case RecoveryStep::ForgetJournal: steps.push_back([](World& w) { w.journal.reset(); }); break;
            case RecoveryStep::RemoveFresh: AddRemoval(steps, name, &PlaceholderModel::fresh); break;
            case RecoveryStep::RemoveOld: AddRemoval(steps, name, &PlaceholderModel::old); break;
            case RecoveryStep::PutOldBack: AddRenameIn(steps, name, &PlaceholderModel::old); break;
            case RecoveryStep::PutFreshIn: AddRenameIn(steps, name, &PlaceholderModel::fresh); break;
            case RecoveryStep::Record:
                steps.push_back([=](World& w) { w.placeholders[name].record = car; });
                break;
            case RecoveryStep::Rebuild:
                for (Step& step : RebuildSteps(name, std::nullopt, car)) steps.push_back(std::move(step));
                break;
            default: ADD_FAILURE() << "no store or database work in this model";
        }
    }
    steps.push_back([](World& w) { w.journal.reset(); });
    return steps;
}

void RunSteps(World& world, const std::vector<Step>& steps, std::size_t count) {
    for (std::size_t i = 0; i < count && i < steps.size(); ++i) steps[i](world);
}

// What is wrong in the world; a folder that was missing before the apply and
// still is, with nothing of ours beside it, was no part of it.
std::string Faults(const World& world, const World& before) {
    std::string faults;
    for (const auto& [name, p] : world.placeholders) {
        bool missingBefore = !before.placeholders.at(name).game;
        if (!p.game && !(missingBefore && !p.fresh && !p.old)) faults += name + " missing; ";
        else if (p.game && !p.game->whole) faults += name + " mixed; ";
        else if (p.game && p.game->car != p.record) faults += name + " record wrong; ";
        if (p.fresh || p.old) faults += name + " leftover; ";
    }
    if (world.journal) faults += "journal left; ";
    return faults;
}

struct ModelCase {
    const char* name;
    PlaceholderModel f50;  // before the apply
    bool apply;            // f50 to car 4 and xkr to car 5; else only start-up runs
};

class RecoveryModelTest : public testing::TestWithParam<ModelCase> {};

TEST_P(RecoveryModelTest, EveryKillEndsWithWholeFoldersAndTrueRecords) {
    const ModelCase& c = GetParam();
    World start;
    start.placeholders["f50"] = c.f50;
    start.placeholders["xkr"] = {Copy{3, true}, std::nullopt, std::nullopt, 3};
    std::vector<Step> apply;
    if (c.apply) {
        apply = RebuildSteps("f50", c.f50.record, 4);
        for (Step& step : RebuildSteps("xkr", 3, 5)) apply.push_back(std::move(step));
        apply.push_back([](World& w) { w.journal.reset(); });
    }

    int kills = 0;
    for (std::size_t first = 0; first <= apply.size(); ++first) {
        World killed = start;
        RunSteps(killed, apply, first);
        std::vector<Step> recovery = RecoverySteps(killed);
        for (std::size_t second = 0; second <= recovery.size(); ++second) {
            World again = killed;
            RunSteps(again, recovery, second);
            std::vector<Step> secondRecovery = RecoverySteps(again);
            for (std::size_t third = 0; third <= secondRecovery.size(); ++third) {
                World last = again;
                RunSteps(last, secondRecovery, third);
                RunSteps(last, RecoverySteps(last), SIZE_MAX);
                ++kills;
                ASSERT_EQ(Faults(last, start), "") << "killed after apply step " << first << ", recovery step "
                                                   << second << ", second recovery step " << third;
            }
        }
    }
    EXPECT_GT(kills, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Kills, RecoveryModelTest,
    testing::Values(ModelCase{"GameFolderPresent", {Copy{2, true}, std::nullopt, std::nullopt, 2}, true},
                    ModelCase{"GameFolderMissing", {std::nullopt, std::nullopt, std::nullopt, 2}, true},
                    // Left by an older Vantrell, which wrote records only at the end.
                    ModelCase{"OlderSwapDone", {Copy{4, true}, std::nullopt, Copy{2, true}, 2}, false},
                    ModelCase{"OlderSwapHalfDone", {std::nullopt, Copy{4, true}, Copy{2, true}, 2}, false},
                    ModelCase{"OlderBuildHalfDone", {std::nullopt, Copy{4, false}, std::nullopt, 2}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
