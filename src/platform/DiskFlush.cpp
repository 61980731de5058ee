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

// One file's flush, run by the system's thread pool; the last to end wakes the caller.
struct PendingFlush {
    HANDLE file;
    DWORD error;
    LONG* left;
    HANDLE allDone;
};

VOID CALLBACK FlushOnPoolThread(PTP_CALLBACK_INSTANCE, PVOID context) {
    auto* flush = static_cast<PendingFlush*>(context);
    if (!FlushFileBuffers(flush->file)) flush->error = GetLastError();
    if (InterlockedDecrement(flush->left) == 0) SetEvent(flush->allDone);
}

}  // namespace

void FlushFolderFiles(const std::string& folder) {
    std::string base = WithTrailingBackslash(folder);
    for (const std::string& name : ListNames(base + "*.*", Listing::EveryFile)) FlushFile(base + name);
}

void UnflushedFiles::Forget(const std::string& path) {
    std::erase_if(files_, [&](const auto& file) { return lstrcmpiA(file.first.c_str(), path.c_str()) == 0; });
}

void UnflushedFiles::FlushAll() {
    if (files_.empty()) return;
    AnnounceFileStep(FileStep::FlushFile, folder_);
    // All at once: the file system then takes them to the disk together,
    // where one after another each would wait for a journal commit of its own.
    ScopedKernelHandle allDone(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    if (!allDone.IsValid()) ThrowLastError("Could not write to disk", files_.front().first);
    LONG left = static_cast<LONG>(files_.size());
    std::vector<PendingFlush> flushes;
    flushes.reserve(files_.size());  // the pool's threads hold pointers into it
    for (const auto& written : files_) flushes.push_back({written.second.get(), ERROR_SUCCESS, &left, allDone.get()});
    for (PendingFlush& flush : flushes)
        if (!TrySubmitThreadpoolCallback(FlushOnPoolThread, &flush, nullptr)) FlushOnPoolThread(nullptr, &flush);
    WaitForSingleObject(allDone.get(), INFINITE);
    for (std::size_t k = 0; k < files_.size(); ++k)
        if (flushes[k].error != ERROR_SUCCESS)
            throw SystemError("Could not write to disk", files_[k].first, flushes[k].error);
    files_.clear();
}
