#pragma once
// Getting written files onto the disk itself. After a power cut the file
// system's own journal can bring back a rename whose files' data never left
// the cache: whatever a record or a rename is about to vouch for is flushed
// first.
#include <string>

// Writes every file directly in the folder through to the disk. Throws
// SystemError naming the file that could not be written.
void FlushFolderFiles(const std::string& folder);
