#pragma once
// The journal file (kJournalFile) in the program's folder. It is replaced in
// one step, so a reader finds the whole of one entry or of the one before.
#include <optional>
#include <string>

#include "operations/JournalFormat.h"

// The entry of the journal in `appDir` (a folder path ending with a
// backslash); nothing when there is no journal or it is damaged or unreadable.
std::optional<JournalEntry> ReadJournal(const std::string& appDir);

// Makes `entry` the journal, on disk before this returns. Throws SystemError
// naming the file.
void WriteJournal(const std::string& appDir, const JournalEntry& entry);

// Removes the journal: nothing is under way any more. A missing journal is no
// failure; any other throws SystemError naming the file.
void ClearJournal(const std::string& appDir);
