#pragma once
// Checking every placeholder's folder in the game against what Vantrell
// recorded for it, and repairing the folders that differ. The check reads
// each file at most once and changes nothing.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "operations/CarFolderComparison.h"

// A placeholder whose game folder differs from its record, or whose kept copy
// of the stock car differs from the CD.
struct CarFolderFinding {
    int placeholder = 0;  // index in gAppliedPlaceholders
    FolderDifference game, keptCopy;
};

// Makes the kept copies that are missing (asking for the CD only then), then
// compares the folder of every placeholder, in order, with its kept stock
// files overlaid by the store files of the car its record names. When the CD
// is found, without asking for it, each kept copy is compared with the CD's
// folder too. The notice tells which folder is being checked. `keepGoing` is asked between reads, where it may
// let window events run; when it answers false the check stops and nothing is
// returned. A folder (or a file in it) that cannot be read is a finding with
// the system's reason; a CD or store file that cannot be read ends the check
// with SystemError naming it. The store's and the kept copy's files are read
// through their held folders (database/HeldStore.h): one that is a link, or
// has another name, or lies in a folder swapped for a link, ends the check
// with a refusal that says so, and nothing is read through it.
std::optional<std::vector<CarFolderFinding>> CheckCarFolders(const std::function<bool()>& keepGoing);

// Rebuilds the found placeholders' game folders for the cars their records
// name, one by one, through the same journalled rebuild as Apply, so that a
// kill at any moment leaves each folder as it was or repaired; a kept copy
// that differs from the CD is made afresh from the CD first (asking for it
// when it is gone). Failures come out as exceptions naming the path; the
// folders repaired before stay repaired.
void RepairCarFolders(const std::vector<CarFolderFinding>& findings);
