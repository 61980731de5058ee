/*
 * Reads, writes and removes the journal file in the program's folder. Reading goes through
 * ParseJournal, and writing puts down the text that JournalText makes.
 */
#include "operations/Journal.h"

#include <windows.h>

#include "platform/Errors.h"
#include "platform/FileOps.h"
#include "platform/FileSteps.h"
#include "platform/TextFile.h"

std::optional<JournalEntry> ReadJournal(const std::string& appDir) {
    std::string path = appDir + kJournalFile;
    if (NothingAt(path)) return std::nullopt;
    try {
        // Text that is damaged or cut short also gives nothing, through ParseJournal.
        return ParseJournal(ReadWholeFile(path));
    } catch (const SystemError&) {
        // Unreadable counts as damaged: there is nothing it can tell.
        return std::nullopt;
    }
}

void WriteJournal(const std::string& appDir, const JournalEntry& entry) {
    ReplaceFileContent(appDir + kJournalFile, JournalText(entry));
}

void ClearJournal(const std::string& appDir) {
    std::string path = appDir + kJournalFile;
    AnnounceFileStep(FileStep::DeleteFile, path);
    // A journal that is already gone counts as cleared, so clearing twice does not throw.
    if (!DeleteFileA(path.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND)
        ThrowLastError("Could not delete", path);
}
