#include <gmock/gmock.h>

#include <windows.h>

#include "database/CarDatabase.h"
#include "database/CarTableEdits.h"
#include "database/DatabaseFormat.h"
#include "operations/DatabaseChange.h"
#include "operations/Journal.h"
#include "operations/Recovery.h"
#include "platform/TextFile.h"
#include "support/FakeHost.h"
#include "support/SampleGame.h"
#include "support/ScriptedFront.h"

namespace {

DatabaseFiles FilesOf(const OneBasedTable<CarEntry>& cars, const OneBasedTable<PlaceholderEntry>& placeholders) {
    return {{kPlaceholderListFile, PlaceholderListText({"911t", "f50", "xkr"})},
            {kCarListFile, CarListText(cars)},
            {kAssignmentFile, AssignmentFileText(placeholders)}};
}

// A removal of the Falcon (car 4): the XKR Special becomes car 4.
DatabaseCommit Removal() {
    return {{{kAssignmentFile, AssignmentFileText(RenumberedWithout(gAppliedPlaceholders, 4))},
             {kCarListFile, CarListText(CarsWithout(gCars, 4))}},
            {"car00001"}};
}

// -config: the stock cars only, each placeholder holding its own.
DatabaseCommit Generation() {
    OneBasedTable<CarEntry> stock;
    OneBasedTable<PlaceholderEntry> own;
    for (int k = 1; k <= 3; ++k) {
        stock.Add(gCars(k));
        own.Add({gPlaceholders(k).Folder, static_cast<short>(k)});
    }
    return {FilesOf(stock, own), {}};
}

struct CutChange {
    const char* name;
    DatabaseCommit (*change)();
    int carsAfter;
};

// The sample's database on disk, with the XKR Special (car 5) applied to xkr,
// and a change of the database files cut short once the new car list, shorter
// than the old one, was written, but not the assignment file.
class DatabaseChangeCut : public testing::TestWithParam<CutChange> {
protected:
    DatabaseChangeCut() {
        gPlaceholders(3).CarIndex = gAppliedPlaceholders(3).CarIndex = 5;
        ReplaceEachFile(FilesOf(gCars, gAppliedPlaceholders));
    }
    SampleGame sample;
    FakeHost host;
    ScriptedFront front;
};

TEST_P(DatabaseChangeCut, NextStartLoadsTheWholeChange) {
    DatabaseCommit change = GetParam().change();
    WriteJournal(sample.app, change);
    for (const auto& [name, content] : change.files)
        if (name == kCarListFile) ReplaceFileContent(sample.app + name, content);

    // Start-up as far as the main window.
    ASSERT_NO_THROW({
        RedoInterruptedDatabaseChange();
        LoadCarDatabase();
        RecoverInterruptedWork(false);
    });

    for (const auto& [name, content] : change.files) EXPECT_EQ(ReadFile(sample.app + name), content) << name;
    EXPECT_EQ(gCars.Count(), GetParam().carsAfter);
    EXPECT_FALSE(Exists(sample.app + "vantrell.journal"));
    EXPECT_THAT(front.messages, testing::Each(testing::Not(testing::VariantWith<UnfinishedReport>(testing::_))));
    for (const std::string& folder : change.removedStoreFolders)
        EXPECT_FALSE(Exists(sample.app + "cardata\\" + folder));
}

INSTANTIATE_TEST_SUITE_P(Changes, DatabaseChangeCut,
                         testing::Values(CutChange{"Removal", Removal, 4}, CutChange{"Generation", Generation, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
