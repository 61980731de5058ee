/*
 * Writes groups of database files as one change and replays such a change at start-up.
 * WriteDatabaseChange reads what each file holds now, writes the journal, then replaces the files
 * in order. If a replacement throws, TakeBack restores only the files already replaced and clears
 * the journal. RedoInterruptedDatabaseChange reads the journal before the database loads and
 * rewrites each named file, skipping files that already hold their new content.
 */
#include "operations/DatabaseChange.h"

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "database/DatabaseFormat.h"
#include "game/GameInstall.h"
#include "operations/Journal.h"
#include "operations/Leftovers.h"
#include "platform/FileOps.h"
#include "platform/TextFile.h"

namespace {

// Each file with what it held; nothing for a file that was not there.
using FormerContents = std::vector<std::pair<std::string, std::optional<std::string>>>;

// The files already replaced get back what they held, and the journal goes;
// when that fails too, the journal stays and the next start finishes the
// change instead.
void TakeBack(const FormerContents& replacedBefore) {
    // Every failure here is swallowed so that the caller's own exception is the one that goes on;
    // the journal then stays, and the next start's replay writes the new contents instead.
    try {
        for (const auto& [name, content] : replacedBefore) {
            // A file that did not exist before the change is deleted rather than emptied.
            if (content)
                ReplaceFileContent(gAppDir + name, *content);
            else
                DeleteFileQuietly(gAppDir + name);
        }
        // Reached only when every file is back; if any restore throws first, the journal survives.
        ClearJournal(gAppDir);
    } catch (const std::exception&) {
    }
}

FormerContents CurrentContents(const DatabaseFiles& files) {
    FormerContents current;
    for (const auto& [name, content] : files) {
        std::string path = gAppDir + name;
        // This runs before the journal is written, so a read failure propagates while nothing on
        // disk has changed.
        current.emplace_back(name, NothingAt(path) ? std::nullopt : std::optional(ReadWholeFile(path)));
    }
    return current;
}

bool HoldsAlready(const std::string& path, const std::string& content) {
    try {
        // A read failure counts as not holding the content, so the file is written anyway.
        return !NothingAt(path) && ReadWholeFile(path) == content;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

void WriteDatabaseChange(const DatabaseCommit& change) {
    FormerContents before = CurrentContents(change.files);
    WriteJournal(gAppDir, change);
    for (std::size_t at = 0; at < change.files.size(); ++at) {
        try {
            ReplaceFileContent(gAppDir + change.files[at].first, change.files[at].second);
        } catch (...) {
            // `before` has one entry per file in the same order, so its first `at` entries are
            // exactly the files already replaced. For example, a failure on the third file (at 2)
            // restores the first two.
            TakeBack(FormerContents(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(at)));
            throw;
        }
    }
}

void CommitDatabaseFiles(const DatabaseFiles& files) {
    WriteDatabaseChange(DatabaseCommit{files, {}});
    ClearJournal(gAppDir);
}

void WriteDatabaseFile(const std::string& name, const std::string& content) {
    if (!HoldsAlready(gAppDir + name, content)) ReplaceFileContent(gAppDir + name, content);
}

void RedoInterruptedDatabaseChange() {
    // Temporaries are removed for all five files, the journal's and the leftovers list's included,
    // before the journal is read.
    for (const char* name : {kPlaceholderListFile, kCarListFile, kAssignmentFile, kJournalFile, kLeftoversFile})
        DeleteLeftTemporaries(gAppDir + name);
    std::optional<JournalEntry> journal = ReadJournal(gAppDir);
    // Only a DatabaseCommit is replayed here. A journal naming a swap, rebuild or fill, or no
    // journal at all, changes nothing.
    const auto* change = journal ? std::get_if<DatabaseCommit>(&*journal) : nullptr;
    if (!change) return;
    // The commit's store folders are not touched here, and the journal stays.
    for (const auto& [name, content] : change->files) WriteDatabaseFile(name, content);
}
