/*
 * Tests the pure comparison of a car folder's listing with what was recorded, and the wording of
 * the results. ExpectedFiles lays the car's files over the stock files, matching names through the
 * fold function. CompareFolderFiles reports missing, differing and extra entries, and calls back
 * for content only where the name and size agree. DescribeDifference, DescribeFinding and the
 * count texts turn results into what the user reads. The tests keep each file's bytes in its path
 * field, so the content callback just compares those strings.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "operations/CarFolderComparison.h"
#include "platform/Text.h"
#include "ui/CheckWording.h"

using testing::ElementsAre;

namespace {

// A file by name and bytes; the test keeps the bytes where the program keeps the path.
FolderFile File(const std::string& name, const std::string& bytes) { return {name, bytes.size(), bytes, false}; }
// A subfolder entry has size 0, no bytes and the folder flag set, so it never matches a file of
// the same name.
FolderFile Subfolder(const std::string& name) { return {name, 0, "", true}; }

// ASCII lower-casing stands in for Windows' case-blind name matching.
std::string Fold(const std::string& name) { return AsciiLower(name); }

struct ComparisonCase {
    const char* name;
    // stock and car are the recorded files, and actual is the folder's listing.
    std::vector<FolderFile> stock, car, actual;
    std::string difference;  // as the list shows it; empty when the folder holds what was recorded
};

class ComparisonTest : public testing::TestWithParam<ComparisonCase> {};

TEST_P(ComparisonTest, FindsWhatDiffersAndSaysItInAFewWords) {
    const ComparisonCase& c = GetParam();
    // The recorded car's files are laid over the stock files, then compared with the listing. Two
    // entries hold the same content when their path fields, here the bytes themselves, are equal.
    std::vector<FolderFile> expected = ExpectedFiles(c.stock, c.car, Fold);
    FolderDifference difference = CompareFolderFiles(
        expected, c.actual, Fold, [](const FolderFile& wanted, const FolderFile& there) {
            return wanted.path == there.path;
        });
    EXPECT_EQ(DescribeDifference(difference), c.difference);
    // Any() must be true exactly when there is something to say.
    EXPECT_EQ(difference.Any(), !c.difference.empty());
}

const std::vector<FolderFile> kStock = {File("car.viv", "stock body"), File("skin00.tga", "stock skin"),
                                        File("car.ini", "stock settings")};
// skin00.tga replaces the stock skin, and falcon.geo is new.
const std::vector<FolderFile> kAddon = {File("skin00.tga", "addon skin"), File("falcon.geo", "addon model")};
const std::vector<FolderFile> kNone;

std::vector<FolderFile> With(std::vector<FolderFile> files, std::vector<FolderFile> more) {
    files.insert(files.end(), more.begin(), more.end());
    return files;
}

// Removes entries whose name matches exactly, without folding case.
std::vector<FolderFile> Without(std::vector<FolderFile> files, const std::string& name) {
    std::erase_if(files, [&](const FolderFile& file) { return file.name == name; });
    return files;
}

// Matches by folded name, and the new entry takes the old one's place under its own name. For
// example, File("CAR.VIV", "STOCK BODY") replaces car.viv in its slot.
std::vector<FolderFile> Replaced(std::vector<FolderFile> files, const FolderFile& by) {
    for (FolderFile& file : files)
        if (Fold(file.name) == Fold(by.name)) file = by;
    return files;
}

// The stock folder with the add-on over it, as a rebuild leaves it.
const std::vector<FolderFile> kWithAddon = With(Replaced(kStock, File("skin00.tga", "addon skin")),
                                                {File("falcon.geo", "addon model")});

INSTANTIATE_TEST_SUITE_P(
    Cases, ComparisonTest,
    testing::Values(
        ComparisonCase{"StockAsRecorded", kStock, kNone, kStock, ""},
        ComparisonCase{"AddonAsRecorded", kStock, kAddon, kWithAddon, ""},
        ComparisonCase{"InAnotherOrder", kStock, kNone, {kStock[2], kStock[0], kStock[1]}, ""},
        ComparisonCase{"OneMissing", kStock, kNone, Without(kStock, "car.viv"), "missing car.viv"},
        ComparisonCase{"TwoMissing", kStock, kNone, {kStock[1]}, "2 files missing"},
        ComparisonCase{"EmptyFolder", kStock, kAddon, {}, "4 files missing"},
        ComparisonCase{"OneExtra", kStock, kNone, With(kStock, {File("skin2.tex", "x")}), "extra file skin2.tex"},
        ComparisonCase{"AnExtraSubfolder", kStock, kNone, With(kStock, {Subfolder("backup")}),
                       "extra folder backup"},
        ComparisonCase{"TwoExtraFiles", kStock, kNone, With(kStock, {File("a.tex", "a"), File("b.tex", "b")}),
                       "2 extra files"},
        ComparisonCase{"TwoExtraFolders", kStock, kNone, With(kStock, {Subfolder("a"), Subfolder("b")}),
                       "2 extra folders"},
        ComparisonCase{"AnExtraFileAndFolder", kStock, kNone, With(kStock, {File("a.tex", "a"), Subfolder("b")}),
                       "2 extra files and folders"},
        ComparisonCase{"OtherSize", kStock, kNone, Replaced(kStock, File("car.ini", "edited settings")),
                       "car.ini differs"},
        // Same name and size: only the content tells.
        ComparisonCase{"SameSizeOtherBytes", kStock, kNone, Replaced(kStock, File("car.viv", "STOCK BODY")),
                       "car.viv differs"},
        ComparisonCase{"TwoDiffer", kStock, kNone,
                       Replaced(Replaced(kStock, File("car.viv", "x")), File("car.ini", "y")), "2 files differ"},
        // Windows finds a file whatever the case of its name.
        ComparisonCase{"NamesInOtherCase", kStock, kNone,
                       {File("CAR.VIV", "stock body"), File("Skin00.TGA", "stock skin"),
                        File("car.INI", "stock settings")},
                       ""},
        // Wine on a disk that tells case apart: the game finds one of the two.
        ComparisonCase{"TwoNamesThatDifferOnlyInCase", kStock, kNone, With(kStock, {File("CAR.VIV", "stock body")}),
                       "extra file CAR.VIV"},
        ComparisonCase{"OtherCaseAndOtherBytes", kStock, kNone, Replaced(kStock, File("CAR.VIV", "STOCK BODY")),
                       "car.viv differs"},
        // The add-on's file takes the stock file's place, whatever the case of its name.
        ComparisonCase{"AddonFileInOtherCaseReplacesStock", kStock, {File("SKIN00.TGA", "addon skin")},
                       Replaced(kStock, File("skin00.tga", "addon skin")), ""},
        ComparisonCase{"StockFileWhereTheAddonsBelongs", kStock, kAddon,
                       With(kStock, {File("falcon.geo", "addon model")}), "skin00.tga differs"},
        // Recorded as stock, holding an add-on: a difference too.
        ComparisonCase{"AddonInAStockFolder", kStock, kNone, kWithAddon, "skin00.tga differs, extra file falcon.geo"},
        ComparisonCase{"StockInAnAddonFolder", kStock, kAddon, kStock, "missing falcon.geo, skin00.tga differs"},
        ComparisonCase{"AFolderWhereAFileBelongs", kStock, kNone, With(Without(kStock, "car.ini"),
                                                                       {Subfolder("car.ini")}),
                       "missing car.ini, extra folder car.ini"},
        ComparisonCase{"EverythingAtOnce", kStock, kNone,
                       With(Replaced(Without(kStock, "car.viv"), File("car.ini", "other")), {File("x.tex", "x")}),
                       "missing car.viv, car.ini differs, extra file x.tex"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExpectedFilesTest, AreTheStockFilesWithTheCarsOverThemUnderTheCarsNames) {
    std::vector<FolderFile> expected =
        ExpectedFiles(kStock, {File("SKIN00.TGA", "addon skin"), File("falcon.geo", "addon model")}, Fold);
    std::vector<std::pair<std::string, std::string>> named;
    // Pairs of name and bytes show where each entry ended up.
    for (const FolderFile& file : expected) named.emplace_back(file.name, file.path);
    // SKIN00.TGA keeps stock skin00.tga's position under the car's spelling, and files new to the
    // car follow the stock ones.
    EXPECT_THAT(named, ElementsAre(std::pair{"car.viv", "stock body"}, std::pair{"SKIN00.TGA", "addon skin"},
                                   std::pair{"car.ini", "stock settings"}, std::pair{"falcon.geo", "addon model"}));
}

// Reading is what a check costs: files of another size are never read.
TEST(CompareFolderFilesTest, AsksAboutContentOnlyForFilesOfTheSameNameAndSize) {
    std::vector<std::string> asked;
    // Only CAR.VIV matches an expected name at the same size. The skin has 13 bytes against the
    // stock's 10, extra.tex is not expected at all, and car.ini is missing.
    std::vector<FolderFile> actual = {File("CAR.VIV", "stock body"), File("skin00.tga", "a longer skin"),
                                      File("extra.tex", "stock settings")};
    CompareFolderFiles(kStock, actual, Fold, [&](const FolderFile& wanted, const FolderFile& there) {
        asked.push_back(wanted.name + "=" + there.name);
        return true;
    });
    EXPECT_THAT(asked, ElementsAre("car.viv=CAR.VIV"));
}

TEST(FolderDifferenceTest, AMissingOrUnreadableFolderSaysOnlyThat) {
    // A missing folder or an unreadable one is described by that alone; with an empty file name,
    // the unreadable text names no file.
    FolderDifference missing;
    missing.folderMissing = true;
    EXPECT_EQ(DescribeDifference(missing), "folder missing");
    FolderDifference unreadable;
    unreadable.unreadable = Unreadable{"", "Access denied."};
    EXPECT_EQ(DescribeDifference(unreadable), "cannot be read: Access denied.");
    EXPECT_TRUE(missing.Any());
    EXPECT_TRUE(unreadable.Any());
    EXPECT_FALSE(FolderDifference{}.Any());
}

TEST(CheckTextsTest, AKeptCopyThatDiffersFromTheCdIsToldAfterTheGameFolder) {
    // Each DescribeFinding call takes the game folder's difference first and the kept copy's
    // second.
    FolderDifference same, game, twoFiles, oneFile, unreadable;
    game.missing = {"car.viv"};
    twoFiles.differing = {"car.viv"};
    // One differing file plus one extra entry count as 2 files against the CD.
    twoFiles.extra = {FolderFile{"notes.txt", 0, "", false}};
    oneFile.missing = {"skin00.tga"};
    unreadable.unreadable = Unreadable{"car.viv", "Access denied."};
    EXPECT_EQ(DescribeFinding(game, same), "missing car.viv");
    EXPECT_EQ(DescribeFinding(same, twoFiles), "kept copy differs from the CD: 2 files");
    EXPECT_EQ(DescribeFinding(same, oneFile), "kept copy differs from the CD: 1 file");
    // Both differences are shown, joined by a semicolon, with the game folder first.
    EXPECT_EQ(DescribeFinding(game, oneFile), "missing car.viv; kept copy differs from the CD: 1 file");
    EXPECT_EQ(DescribeFinding(same, unreadable), "kept copy: cannot read car.viv: Access denied.");
}

TEST(CheckTextsTest, CountTheFolders) {
    EXPECT_EQ(AllFoldersHoldText(24), "All 24 car folders hold what Vantrell recorded.");
    // For a single folder the wording changes to the singular, and 'them' becomes 'it'.
    EXPECT_EQ(AllFoldersHoldText(1), "The car folder holds what Vantrell recorded.");
    EXPECT_EQ(SomeFoldersDifferText(2, 24),
              "2 of 24 car folders differ from what Vantrell recorded. Repair rebuilds them from the stock cars and "
              "Vantrell's car store.");
    EXPECT_EQ(SomeFoldersDifferText(1, 24),
              "1 of 24 car folders differs from what Vantrell recorded. Repair rebuilds it from the stock cars and "
              "Vantrell's car store.");
}

}  // namespace
