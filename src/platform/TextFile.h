#pragma once
// Whole-file reads and writes of the database's text files.
#include <string>

// The file's bytes; throws SystemError naming the file when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// Replaces the file's content in one step: the new bytes are written beside it,
// in a new file under an unforeseeable name, and then moved over it, so a crash
// or a full disk never leaves a half-written file. Throws SystemError naming the file.
void ReplaceFileContent(const std::string& path, const std::string& content);

// Deletes the temporary files that replacements of `path` cut short by a
// crash left beside it. Only one copy of the program runs per folder, so none
// of them is still being written.
void DeleteLeftTemporaries(const std::string& path);
