/*
 * Forces written files out of the cache onto the disk, either by opening each file of a folder
 * again by path or through the handles that wrote them, which UnflushedFiles holds until FlushAll.
 * Each flush is announced as a file step first, so a listener can end the process just before it.
 */
#include "platform/DiskFlush.h"

#include <windows.h>

#include <algorithm>

#include "platform/Errors.h"
#include "platform/FileSteps.h"
#include "platform/Listing.h"
#include "platform/ScopedHandles.h"
#include "platform/Text.h"

namespace {

void FlushFile(const std::string& path) {
    AnnounceFileStep(FileStep::FlushFile, path);
    // Write access is what the flush asks for; the file itself is not changed.
    ScopedFile file(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid() || !FlushFileBuffers(file.get())) ThrowLastError("Could not write to disk", path);
}

}  // namespace

void FlushFolderFiles(const std::string& folder) {
    std::string base = WithTrailingBackslash(folder);
    for (const std::string& name : ListNames(base + "*.*", Listing::EveryFile)) FlushFile(base + name);
}

void UnflushedFiles::Forget(const std::string& path) {
    // Names match without regard to case, as Windows paths do, so "A.TXT" and "a.txt" drop the
    // same entry.
    std::erase_if(files_, [&](const auto& file) { return lstrcmpiA(file.first.c_str(), path.c_str()) == 0; });
}

void UnflushedFiles::FlushAll() {
    for (auto& [path, file] : files_) {
        AnnounceFileStep(FileStep::FlushFile, path);
        if (!FlushFileBuffers(file.get())) ThrowLastError("Could not write to disk", path);
        file.Close();
    }
    // Every handle has been flushed and closed by now, so only empty pairs are left.
    files_.clear();
}
