// The decisions Add Car takes from a package's listing before it asks anything.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/PackageListing.h"

using testing::ElementsAreArray;

namespace {

// Only folder and name are given; the other fields keep their defaults.
std::vector<ListedFile> Files(std::initializer_list<std::pair<const char*, const char*>> paths) {
    std::vector<ListedFile> files;
    for (auto [folder, name] : paths) files.push_back({folder, name});
    return files;
}

TEST(PackagePassword, IsNeededWhenAnEntryIsEncryptedAndTriedOnTheSmallest) {
    std::vector<ListedFile> files = {{"", "readme.txt", 10, false},
                                     {"", "car.viv", 20000, true},
                                     {"Car", "car.ini", 300, true},
                                     {"", "skin.fsh", 6000, true}};
    EXPECT_TRUE(NeedsPassword(files));
    // Index 2 is car.ini at 300 bytes; readme.txt is smaller but not encrypted, so it is passed
    // over.
    EXPECT_EQ(SmallestEncrypted(files), 2u);
    files[1].encrypted = files[2].encrypted = files[3].encrypted = false;
    EXPECT_FALSE(NeedsPassword(files));
    EXPECT_EQ(SmallestEncrypted(files), std::nullopt);
    // An empty listing needs no password.
    EXPECT_FALSE(NeedsPassword({}));
}

struct VariantCase {
    const char* what;
    std::vector<ListedFile> files;
    std::vector<std::string> folders;     // offered, in listing order
    const char* chosen;
    std::vector<bool> selected;           // by the first folder offered
};

TEST(PackageVariants, AreFoldersWhoseFileNamesClashAndTheChoiceTakesOneOfThem) {
    // The rows set the rules. Names and folders compare without letter case, a folder is a whole
    // path, the top folder can be a variant, and one folder repeating a name is no clash. Files
    // outside every variant stay selected. So does a file of an unchosen variant whose name no
    // other folder holds, as only.txt and extra.bin show. C's skin.fsh is dropped for clashing
    // with B's, although A lacks it.
    const VariantCase cases[] = {
        {"NoClash", Files({{"", "car.ini"}, {"Docs", "readme.txt"}, {"Docs\\More", "more.txt"}}), {}, "", {}},
        {"SameFolderTwice", Files({{"Car", "car.ini"}, {"Car", "car.ini"}}), {}, "", {}},
        {"TwoVariantsAndACommonFile",
         Files({{"Normal", "car.viv"}, {"Police", "car.viv"}, {"Normal", "skin.fsh"}, {"Police", "skin.fsh"},
                {"", "readme.txt"}}),
         {"Normal", "Police"},
         "Police",
         {false, true, false, true, true}},
        {"LetterCaseAsWindowsIgnoresIt",
         Files({{"Normal", "CAR.VIV"}, {"police", "car.viv"}, {"POLICE", "skin.fsh"}, {"Normal", "only.txt"}}),
         {"Normal", "police"},
         "Police",
         {false, true, true, true}},
        {"TopFolderAgainstASubfolder", Files({{"", "car.ini"}, {"Alt", "car.ini"}, {"Alt", "extra.bin"}}),
         {"", "Alt"},
         "",
         {true, false, true}},
        {"NestedFoldersAreWholePaths",
         Files({{"Car\\Normal", "car.viv"}, {"Car\\Police", "car.viv"}, {"Car", "car.ini"}}),
         {"Car\\Normal", "Car\\Police"},
         "Car\\Normal",
         {true, false, true}},
        {"AThirdFolderClashingWithNeitherChoiceLosesItsCommonName",
         Files({{"A", "car.viv"}, {"B", "car.viv"}, {"B", "skin.fsh"}, {"C", "skin.fsh"}}),
         {"A", "B", "C"},
         "A",
         {true, false, false, false}},
    };
    for (const VariantCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THAT(VariantFolders(c.files), ElementsAreArray(c.folders));
        // VariantSelection is checked only where folders are offered.
        if (!c.folders.empty()) {
            EXPECT_THAT(VariantSelection(c.files, c.chosen), ElementsAreArray(c.selected));
        }
    }
}

}  // namespace
