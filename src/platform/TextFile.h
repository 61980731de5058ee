#pragma once
// Whole-file reads and writes of the database's text files.
#include <string>

// The file's bytes; throws SystemError naming the file when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// Replaces the file's content in one step: the new bytes are written beside it
// and then moved over it, so a crash or a full disk never leaves a half-written
// file. Throws SystemError naming the file.
void ReplaceFileContent(const std::string& path, const std::string& content);
