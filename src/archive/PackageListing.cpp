/*
 * Looks at a package's listed files before extraction: whether any is encrypted, and which
 * encrypted one is smallest. It also finds variant folders, which are folders holding a file whose
 * name, compared with ASCII letters made small, also appears in another folder. VariantFolders
 * lists such folders in the order first met, each spelled as it first appears. VariantSelection
 * keeps every file whose name has no clash, plus the clashing files of the chosen folder.
 */
#include "archive/PackageListing.h"

#include <algorithm>
#include <map>
#include <set>

#include "archive/CodePage.h"

namespace {

// Each file name, as Windows compares it, with the folders that hold it, as they compare.
using NameFolders = std::map<std::string, std::set<std::string>>;

NameFolders FoldersOfNames(const std::vector<ListedFile>& files) {
    NameFolders folders;
    for (const ListedFile& file : files)
        folders[WithSmallAsciiLetters(file.name)].insert(WithSmallAsciiLetters(file.folder));
    return folders;
}

bool Clashes(const NameFolders& folders, const ListedFile& file) {
    // The map is built from the same files, so `at` always finds the name.
    return folders.at(WithSmallAsciiLetters(file.name)).size() > 1;
}

}  // namespace

bool NeedsPassword(const std::vector<ListedFile>& files) {
    return std::any_of(files.begin(), files.end(), [](const ListedFile& file) { return file.encrypted; });
}

std::optional<size_t> SmallestEncrypted(const std::vector<ListedFile>& files) {
    std::optional<size_t> smallest;
    for (size_t i = 0; i < files.size(); ++i)
        if (files[i].encrypted && (!smallest || files[i].size < files[*smallest].size)) smallest = i;
    return smallest;
}

std::vector<std::string> VariantFolders(const std::vector<ListedFile>& files) {
    NameFolders folders = FoldersOfNames(files);
    std::vector<std::string> variants;
    std::set<std::string> named;
    for (const ListedFile& file : files)
        if (Clashes(folders, file) && named.insert(WithSmallAsciiLetters(file.folder)).second)
            variants.push_back(file.folder);
    return variants;
}

std::vector<bool> VariantSelection(const std::vector<ListedFile>& files, const std::string& folder) {
    NameFolders folders = FoldersOfNames(files);
    std::string chosen = WithSmallAsciiLetters(folder);
    std::vector<bool> selected;
    for (const ListedFile& file : files)
        selected.push_back(!Clashes(folders, file) || WithSmallAsciiLetters(file.folder) == chosen);
    return selected;
}
