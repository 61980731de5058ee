#pragma once
// Folder listings with the three attribute selections the program uses, and the
// existence tests built on them.
#include <string>
#include <vector>

enum class Listing {
    Ordinary,     // files neither hidden nor system; no folders
    EveryFile,    // every file, whatever its attributes; no folders
    WithFolders,  // folders neither hidden nor system, "." and "..", and ordinary files
    Everything,   // every entry, files and folders, whatever their attributes, "." and ".." too
};

// True when `selection` takes an entry with these attributes.
bool Takes(Listing selection, unsigned long attributes);

struct ListedEntry {
    std::string name;
    unsigned long attributes;  // the system's FILE_ATTRIBUTE_* bits
    unsigned long long size = 0;  // in bytes, of a file

    bool IsFolder() const;
    // "." or "..", which name no entry of the folder's own.
    bool IsDotEntry() const { return name == "." || name == ".."; }
};

// The entries that match `pattern` (a folder path and a wildcard), in the order
// the system lists them. A missing folder, or one without a match, yields no
// entries; any other failure (a drive not ready, access denied) throws
// SystemError naming the pattern, so an unreadable medium never reads as empty.
std::vector<ListedEntry> ListEntries(const std::string& pattern, Listing selection);

// Names of the entries that match `pattern` (a folder path and a wildcard), in the
// order the system lists them; failures as for ListEntries.
std::vector<std::string> ListNames(const std::string& pattern, Listing selection);

// True when both paths lead to one folder, however each reaches it (a drive
// mapped onto a folder, a link on the way); false when either cannot be opened.
bool SameFolder(const std::string& one, const std::string& other);

// A link is removed as itself, never what it names. Under Wine that is not
// possible (removing or renaming a link there acts on its target): this throws
// a refusal that names the link at this path and says so.
void CheckLinkRemovable(const std::string& path);

// An ordinary file (not a folder, not hidden, not system) at exactly this path.
bool OrdinaryFileExists(const std::string& path);
// A file (not a folder), whatever its attributes, at exactly this path: a
// database file that someone made hidden or read-only is still there.
bool FileExists(const std::string& path);
