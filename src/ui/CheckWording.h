#pragma once
// How Check Car Folders words what it found. No window code: the words build
// and are tested natively too.
#include <string>

#include "operations/CarFolderComparison.h"

// A few words for the list: "missing car.viv", "2 files differ", "extra file
// skin2.tex", "folder missing", the reason it could not be read, ...
std::string DescribeDifference(const FolderDifference& difference);

// The same for a placeholder's game folder and its kept copy compared with
// the CD, each told only when it differs: "kept copy differs from the CD: 2 files".
std::string DescribeFinding(const FolderDifference& game, const FolderDifference& keptCopy);

// The dialog's line when no folder differs.
std::string AllFoldersHoldText(int count);
// The dialog's line when some do.
std::string SomeFoldersDifferText(int differing, int count);
