#pragma once
// Getting written files onto the disk itself. After a power cut the file
// system's own journal can bring back a rename whose files' data never left
// the cache: whatever a record or a rename is about to vouch for is flushed
// first.
#include <string>
#include <utility>
#include <vector>

#include "platform/ScopedHandles.h"

// Writes every file directly in the folder through to the disk. Throws
// SystemError naming the file that could not be written.
void FlushFolderFiles(const std::string& folder);

// Files written and still open: each goes to the disk through the handle
// that wrote it, with no second open. Whatever is not flushed is closed as
// it stands when this goes.
class UnflushedFiles {
public:
    void Add(std::string path, ScopedFile file) { files_.emplace_back(std::move(path), std::move(file)); }
    // The file at `path` is about to be replaced: its handle closes unflushed.
    void Forget(const std::string& path);
    // Writes every file through to the disk, in the order they were added,
    // and closes it. Throws SystemError naming the file that could not be written.
    void FlushAll();

private:
    std::vector<std::pair<std::string, ScopedFile>> files_;
};
