#pragma once
// The journal: a small file of the program's own, beside the car database,
// that names the one change to the game's car folders or to the database that
// is under way. A kill or power cut can stop the program anywhere; the next
// start reads the journal to finish the change or take it back. The journal
// is replaced whole in one step and removed when the change is done, so a
// missing journal means that nothing was under way. Lines end with CR LF.
//
//   Vantrell journal 1
//   <one entry, below>
//   end <CRC-32 of every byte before this line, 8 hex digits>
//
// Entries:
//   swap <from|?> <to> <placeholder>   FolderSwap
//   rebuild <car> <placeholder>        FolderRebuild
//   fill <store folder>                StoreFolderFill
//   file <length> <database file>      DatabaseCommit: that many bytes follow,
//   ...then CR LF                        then CR LF; and/or
//   remove <store folder>                a store folder to remove
// A placeholder comes last on its line: it is the rest of the line.
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "database/DataFolder.h"

// In the program's folder.
inline constexpr char kJournalFile[] = "vantrell.journal";

// A placeholder's new folder is complete on disk and is being put in place of
// its game folder: the game folder is renamed aside, the new one renamed in,
// the assignment gives the placeholder `to`, and the old one is deleted.
// `from` is the car the game folder held, unknown when it was rebuilt because
// its content could not be known.
struct FolderSwap {
    std::string placeholder;
    std::optional<short> from;
    short to = 0;
    bool operator==(const FolderSwap&) const = default;
};

// A placeholder's game folder, whose content is not known, is being built
// afresh for `car`: until its swap begins, only a rebuild makes it known again.
struct FolderRebuild {
    std::string placeholder;
    short car = 0;
    bool operator==(const FolderRebuild&) const = default;
};

// Add Car is filling this store folder under "cardata" ("car" and five
// digits), which it made itself; it belongs to a car once a record names it.
struct StoreFolderFill {
    std::string storeFolder;
    bool operator==(const StoreFolderFill&) const = default;
};

// Database files that change together, with their new whole contents, and the
// store folders that go with the change: done again in full when interrupted.
struct DatabaseCommit {
    std::vector<std::pair<std::string, std::string>> files;  // file name, content
    std::vector<std::string> removedStoreFolders;
    bool operator==(const DatabaseCommit&) const = default;
};

using JournalEntry = std::variant<FolderSwap, FolderRebuild, StoreFolderFill, DatabaseCommit>;

// The journal file's bytes for an entry.
std::string JournalText(const JournalEntry& entry);

// The entry of a journal file; nothing when the text is damaged, cut short or
// no journal of this version: a car index outside 1 to 32767, a placeholder
// that is no plain folder name, a store folder other than "car" and five
// digits, a database file other than the three, or a wrong checksum.
std::optional<JournalEntry> ParseJournal(const std::string& text);
