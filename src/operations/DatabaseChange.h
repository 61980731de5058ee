#pragma once
// Database files that change together, written so that no kill or power cut
// parts them: the journal holds their new contents until every file has them,
// and start-up writes them again before it loads the database when such a
// change was cut short, so that the files it loads agree with each other.
#include <string>

#include "database/CarDatabase.h"
#include "operations/JournalFormat.h"

// Names the change in the journal, then gives each file its new content, in
// order. On a failure the files already replaced get their old content back
// and the journal goes before the failure goes on (SystemError naming the
// file). The journal stays afterwards: the caller clears it once the rest of
// its change, the store folders, is done.
void WriteDatabaseChange(const DatabaseCommit& change);

// Writes the files as one change and clears the journal: the writer for a
// database generated afresh.
void CommitDatabaseFiles(const DatabaseFiles& files);

// Gives the database file `name` its content, unless it holds it already.
// Throws SystemError naming the file.
void WriteDatabaseFile(const std::string& name, const std::string& content);

// Start-up, before the database is loaded: the temporary files of writes cut
// short go, and the files of a change that the journal names and that was cut
// short get their new content again (recovery finishes the rest of it).
// Throws SystemError naming a file it cannot write.
void RedoInterruptedDatabaseChange();
