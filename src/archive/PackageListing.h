#pragma once
// What Add Car decides from a package's listing before it asks anything:
// whether the package needs a password, which entry tries one cheapest, and
// whether folders of the package hold variants of the same files.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// An entry as the extractor's listing gives it.
struct ListedFile {
    std::string folder;  // its whole folder path in the archive, backslashes between; "" at the top
    std::string name;
    int32_t size = 0;
    bool encrypted = false;
};

// True when an entry is encrypted. Entries whose encryption cannot be opened
// at all are refused before this is asked.
bool NeedsPassword(const std::vector<ListedFile>& files);
// The smallest encrypted entry, whose trial decryption tells a password
// quickest; none when nothing is encrypted.
std::optional<size_t> SmallestEncrypted(const std::vector<ListedFile>& files);

// The folders holding a file whose name a file in another folder has too, as
// Windows compares names (ASCII letters in either case), in listing order.
// Empty when no name clashes: the package has no variants.
std::vector<std::string> VariantFolders(const std::vector<ListedFile>& files);
// Which entries the variant in `folder` takes: the folder's own files, and
// those whose name no other folder holds.
std::vector<bool> VariantSelection(const std::vector<ListedFile>& files, const std::string& folder);
