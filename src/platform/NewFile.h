#pragma once
// Temporary files made where another program may write too: under names
// nobody can foresee, and only as new files, so that whatever another program
// put at a name beforehand (a link, a hard link, a file) is never written.
#include <string>

#include "platform/ScopedHandles.h"

// Creates `stem` + "vtz" + 16 random hex digits + ".tmp" with CREATE_NEW, open
// for writing and announced as a CreateFile step; its path is left in `path`.
// Throws SystemError naming the file.
ScopedFile CreateNewTemporaryFile(const std::string& stem, std::string& path);
