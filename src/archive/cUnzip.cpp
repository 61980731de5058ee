/*
 * Keeps an archive's listing as a table of entries numbered from 1, plus the library options.
 * Directory and Unzip fill the options and call RunUnzip. Its callbacks come back through
 * AddListedEntry and the Raise methods, which append entries, collect problem messages and pass
 * events to the owner if one was given. Directory appends to the table, so call SetZipFile first
 * to get a fresh list.
 */
#include "archive/cUnzip.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "archive/CodePage.h"

cUnzip::cUnzip(cUnzipEvents* owner) : owner_(owner) {}

cUnzip::~cUnzip() {
    // Callbacks check gActiveUnzip before using it, so clearing it here keeps a later callback
    // from reaching a destroyed extractor.
    if (gActiveUnzip == this) gActiveUnzip = nullptr;
}

void cUnzip::SetZipFile(const std::string& path) {
    zipFile_ = path;
    entries_.clear();
}

const cUnzip::Entry& cUnzip::At(int32_t lIndex) const {
    if (lIndex < 1 || lIndex > FileCount())
        throw std::out_of_range("entry " + std::to_string(lIndex) + " is not in the archive's table of " +
                                std::to_string(FileCount()));
    return entries_[static_cast<size_t>(lIndex - 1)];
}

// Reuses the const overload's range check; casting away const is sound because *this is not const
// here.
cUnzip::Entry& cUnzip::At(int32_t lIndex) { return const_cast<Entry&>(std::as_const(*this).At(lIndex)); }

int32_t cUnzip::FilePackedSize(int32_t lIndex) const {
    const Entry& entry = At(lIndex);
    // The product is taken in 64 bits and checked before dividing: ratio 50 and size 1,000 give
    // 50,000 / 100 = 500.
    int64_t product = int64_t{entry.ratio} * entry.size;
    if (product < INT32_MIN || product > INT32_MAX)
        throw std::overflow_error("the packed size of entry " + std::to_string(lIndex) + " overflows");
    return static_cast<int32_t>(product / 100);
}

void cUnzip::Directory() {
    problems_.clear();
    options_.zipFile = zipFile_;
    // With listOnly set, no extraction folder and empty name lists, the whole archive is listed.
    options_.extractFolder.clear();
    options_.flags.listOnly = 1;
    RunUnzip(*this, options_, 0, {}, 0, {});
}

std::vector<std::string> cUnzip::SelectedPaths() const {
    std::vector<std::string> paths;
    for (const Entry& entry : entries_) {
        if (!entry.selected) continue;
        paths.push_back(WithSlashes(entry.directory.empty() ? entry.fileName : entry.directory + "/" + entry.fileName));
    }
    // Every entry selected: the library is asked for the whole archive.
    if (paths.size() == entries_.size()) paths.clear();
    return paths;
}

bool cUnzip::Unzip() {
    if (zipFile_.empty()) return false;
    std::vector<std::string> paths = SelectedPaths();
    problems_.clear();
    options_.zipFile = zipFile_;
    options_.extractFolder = unzipFolder_;
    options_.flags.listOnly = 0;
    // If more than 1,023 entries are selected but not every one, RunUnzip throws
    // std::out_of_range, and the exception reaches the caller.
    int32_t status = RunUnzip(*this, options_, static_cast<int32_t>(paths.size()), paths, 0, {});
    return status == kUnzipOk;
}

void cUnzip::GetVersion(int32_t& lMajor, int32_t& lMinor, int32_t& lRevision, UnzipDate& /*dDate*/,
                        std::string& sExtraInfo) {
    UnzipVersion version{};
    version.structLength = sizeof version;
    auto blankText = [](char* text, size_t size) {
        // A leading NUL makes a field that the library leaves untouched read as empty.
        text[0] = '\0';
        std::memset(text + 1, ' ', size - 1);
    };
    blankText(version.betaLevel, sizeof version.betaLevel);
    blankText(version.date, sizeof version.date);
    blankText(version.zlibVersion, sizeof version.zlibVersion);
    UzpVersion2(&version);
    // The text is taken up to the first NUL, then padded with spaces to the field's full length,
    // so a short beta text comes back space-filled.
    sExtraInfo.assign(version.betaLevel, strnlen(version.betaLevel, sizeof version.betaLevel));
    sExtraInfo.resize(sizeof version.betaLevel, ' ');
    lMajor = version.winDll.major;
    lMinor = version.winDll.minor;
    lRevision = version.winDll.patchLevel;
}

void cUnzip::AddListedEntry(const std::string& name, const std::string& folder, const UnzipDate& date,
                            int32_t size, uint32_t crc, bool encrypted, int32_t factor, const std::string& method) {
    // "dir/" splits into folder "dir" and an empty name, so folder entries never reach the table.
    if (name.empty()) return;
    entries_.push_back(Entry{name, folder, size, factor, method, date, crc, encrypted, true});
}

void cUnzip::RaiseCancel(const std::string& sMsg, bool& bCancel) {
    // Without an owner, every event leaves its answers as the caller set them.
    if (owner_) owner_->Cancel(sMsg, bCancel);
}

void cUnzip::RaiseOverwritePrompt(const std::string& sFIle, int32_t& eResponse) {
    if (owner_) owner_->OverwritePrompt(sFIle, eResponse);
}

void cUnzip::RaisePasswordRequest(std::string& sPassword, bool& bCancel) {
    if (owner_) owner_->PasswordRequest(sPassword, bCancel);
}

void cUnzip::RaiseProgress(int32_t lCount, const std::string& sMsg) {
    if (IsProblemMessage(sMsg)) problems_.push_back(sMsg);
    if (owner_) owner_->Progress(lCount, sMsg);
}
