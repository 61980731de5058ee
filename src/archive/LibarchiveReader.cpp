/*
 * Reads RAR and 7z archives for the ZIP engine through libarchive, which pulls its bytes from an
 * ArchiveSource through a Pass's Read, Skip and Seek callbacks. ReadDirectory makes one pass over
 * every header, turning each into a ZipEntry with a refusal text beside it, then drops the pass.
 * Unpack walks a pass forward header by header to the wanted index and hands that entry's data
 * blocks to the taker, filling any gaps with zeros. The reader keeps the pass, the index of the
 * next header (`next_`) and the pass's `dataRead` flag. Together these decide when an entry can
 * only be reached by starting the archive again.
 */
#include "archive/LibarchiveReader.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "archive/EntryNames.h"
#include "archive/ReusedBuffer.h"

namespace {

// How many bytes each Read callback hands libarchive at most.
constexpr size_t kReadChunk = 256 * 1024;
constexpr uint16_t kUtf8Flag = 0x0800;
// Year 0 (1980), month 1 at bit 21 and day 1 at bit 16 give 0x00200000 | 0x00010000.
constexpr uint32_t kFirstDosDay = 0x00210000;  // 1 January 1980, 00:00
// The lengths are given explicitly because the signatures hold NUL bytes; the longest (8) is
// kLibarchiveSignatureSize.
constexpr std::string_view kSignatures[] = {
    {"Rar!\x1a\x07\x00", 7},      // RAR 1.5 to 4
    {"Rar!\x1a\x07\x01\x00", 8},  // RAR 5
    {"7z\xbc\xaf\x27\x1c", 6},
};

// The entry's modification time as the DOS date and time (local time) that
// the files' Commit stamps, held within the years DOS can say.
uint32_t DosDateTime(time_t when) {
    const std::tm* local = std::localtime(&when);
    // tm_year counts from 1900, so 80 is 1980, the first year DOS can hold.
    if (!local || local->tm_year < 80) return kFirstDosDay;
    // The year field has 7 bits: from 2107 on, the year stays at 127. For example, 2024-03-05
    // 14:07:09 packs as years 44, month 3, day 5, hour 14, minute 7 and 4 two-second units.
    uint32_t years = static_cast<uint32_t>(std::min(local->tm_year - 80, 127));
    return years << 25 | static_cast<uint32_t>(local->tm_mon + 1) << 21 | static_cast<uint32_t>(local->tm_mday) << 16 |
           static_cast<uint32_t>(local->tm_hour) << 11 | static_cast<uint32_t>(local->tm_min) << 5 |
           static_cast<uint32_t>(local->tm_sec / 2);
}

// Hard links and symbolic links are refused first; any type other than a regular file or a folder
// is refused too. Files and folders get an empty text.
std::string_view WhyNotWritten(archive_entry* header) {
    if (archive_entry_hardlink(header) || archive_entry_filetype(header) == AE_IFLNK) return "it is a link, not a file";
    mode_t type = archive_entry_filetype(header);
    return type == AE_IFREG || type == AE_IFDIR ? std::string_view() : "it is not a file";
}

// The header as the ZIP engine's entry: the name in the ANSI code page, from
// UTF-8 when libarchive gives it so (7z and RAR store Unicode names).
ZipEntry EntryFrom(archive_entry* header, const char* format) {
    ZipEntry entry;
    const char* utf8 = archive_entry_pathname_utf8(header);
    const char* raw = archive_entry_pathname(header);
    entry.storedName = utf8 ? utf8 : raw ? raw : "";
    // A trailing slash marks a folder entry, which EntryNameRefusal uses to tell a folder from a
    // file.
    if (archive_entry_filetype(header) == AE_IFDIR && !EndsWithSeparator(entry.storedName)) entry.storedName += '/';
    // Without UTF-8, madeBy 0 names the FAT host with no Unix attributes, so AnsiEntryName reads a
    // non-ASCII raw name through the OEM code page.
    StoredName stored{entry.storedName, static_cast<uint16_t>(utf8 ? kUtf8Flag : 0), 0, 0, {}};
    entry.name = AnsiEntryName(stored, entry.lostCharacters);
    // An unknown size counts as 0, and so does a negative one; the packed size is given the same
    // value.
    entry.size = entry.packedSize =
        archive_entry_size_is_set(header) ? static_cast<uint64_t>(std::max<la_int64_t>(archive_entry_size(header), 0))
                                          : 0;
    // With no modification time, the entry gets 1 January 1980.
    entry.dosDateTime = archive_entry_mtime_is_set(header) ? DosDateTime(archive_entry_mtime(header)) : kFirstDosDay;
    if (archive_entry_is_encrypted(header)) entry.encryption = ZipEncryption::OtherFormat;
    entry.methodName = format ? format : "";
    return entry;
}

}  // namespace

// One reading of the archive from its start, through libarchive's callbacks.
struct LibarchiveReader::Pass {
    // archive_read_new may give null; Start reports that as out of memory.
    explicit Pass(ArchiveSource& source) : source(source), handle(archive_read_new()) {}
    ~Pass() {
        if (handle) archive_read_free(handle);
    }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    // libarchive's text, or the system's reason when reading the file failed.
    std::string Failure() const {
        if (!readFailure.empty()) return readFailure;
        const char* text = archive_error_string(handle);
        return text ? text : "libarchive gives no reason";
    }

    static la_ssize_t Read(archive* handle, void* context, const void** data) {
        Pass& pass = *static_cast<Pass*>(context);
        // `at` never passes Size(), because Skip and Seek clamp it, so the subtraction cannot
        // wrap. A count of 0 at the end tells libarchive the data are over.
        size_t count = static_cast<size_t>(std::min<uint64_t>(kReadChunk, pass.source.Size() - pass.at));
        uint8_t* buffer = pass.buffer.Get(kReadChunk);
        if (count > 0 && !pass.source.ReadAt(pass.at, buffer, count, pass.readFailure)) {
            archive_set_error(handle, EIO, "%s", pass.readFailure.c_str());
            return ARCHIVE_FATAL;
        }
        pass.at += count;
        *data = buffer;
        return static_cast<la_ssize_t>(count);
    }
    // Negative requests skip nothing, and a request past the end is cut to what remains. The count
    // actually skipped is returned.
    static la_int64_t Skip(archive*, void* context, la_int64_t request) {
        Pass& pass = *static_cast<Pass*>(context);
        uint64_t count = std::min<uint64_t>(static_cast<uint64_t>(std::max<la_int64_t>(request, 0)),
                                            pass.source.Size() - pass.at);
        pass.at += count;
        return static_cast<la_int64_t>(count);
    }
    static la_int64_t Seek(archive*, void* context, la_int64_t offset, int whence) {
        Pass& pass = *static_cast<Pass*>(context);
        // For example, SEEK_END with offset -10 on a 100-byte source lands at 90.
        la_int64_t base = whence == SEEK_SET   ? 0
                          : whence == SEEK_CUR ? static_cast<la_int64_t>(pass.at)
                                               : static_cast<la_int64_t>(pass.source.Size());
        // The test is `offset > Size - base` rather than `base + offset > Size`, so it cannot
        // overflow.
        if (offset > static_cast<la_int64_t>(pass.source.Size()) - base || base + offset < 0) return ARCHIVE_FATAL;
        pass.at = static_cast<uint64_t>(base + offset);
        return base + offset;
    }

    ArchiveSource& source;
    archive* handle;
    uint64_t at = 0;
    ReusedBuffer buffer;
    std::string readFailure;
    bool dataRead = false;  // the data of the entry whose header was read last were unpacked
};

// A head shorter than a signature never matches it.
bool IsLibarchiveSignature(std::string_view head) {
    return std::any_of(std::begin(kSignatures), std::end(kSignatures),
                       [&](std::string_view signature) { return head.starts_with(signature); });
}

LibarchiveReader::LibarchiveReader(ArchiveSource& source) : source_(source) {}
LibarchiveReader::~LibarchiveReader() = default;

// Each call makes a fresh pass from the archive's start and resets `next_`. The old pass, and with
// it its libarchive handle, is freed, and the callbacks are pointed at the new one.
bool LibarchiveReader::Start(std::string& problem) {
    pass_ = std::make_unique<Pass>(source_);
    next_ = 0;
    archive* handle = pass_->handle;
    if (!handle) {
        problem = "out of memory";
        return false;
    }
    archive_read_support_format_rar(handle);
    archive_read_support_format_rar5(handle);
    archive_read_support_format_7zip(handle);
    archive_read_set_callback_data(handle, pass_.get());
    archive_read_set_read_callback(handle, Pass::Read);
    archive_read_set_skip_callback(handle, Pass::Skip);
    archive_read_set_seek_callback(handle, Pass::Seek);
    if (archive_read_open1(handle) == ARCHIVE_OK) return true;
    problem = pass_->Failure();
    return false;
}

bool LibarchiveReader::ReadDirectory(ZipDirectory& directory, std::vector<std::string_view>& refusals,
                                     std::string& problem) {
    directory = ZipDirectory();
    refusals.clear();
    if (!Start(problem)) return false;
    for (;;) {
        archive_entry* header = nullptr;
        int result = archive_read_next_header(pass_->handle, &header);
        if (result == ARCHIVE_EOF) {
            // Releasing the pass makes the first Unpack start afresh.
            pass_.reset();  // the data are read by a pass of their own
            return true;
        }
        // Warnings are accepted; only results worse than ARCHIVE_WARN fail.
        if (result < ARCHIVE_WARN) {
            problem = pass_->Failure();
            return false;
        }
        ++next_;
        directory.entries.push_back(EntryFrom(header, archive_format_name(pass_->handle)));
        refusals.push_back(WhyNotWritten(header));
    }
}

Unpacked LibarchiveReader::Unpack(size_t index, const UnpackedTaker& take) {
    // A new pass is needed when there is none, when the pass has gone beyond the entry's header,
    // or when that header was read and its data already taken. After Unpack(2), `next_` is 3 and
    // `dataRead` is true: a second Unpack(2) or an Unpack(1) starts again, while Unpack(3) reads
    // on.
    bool passed = !pass_ || next_ > index + 1 || (next_ == index + 1 && pass_->dataRead);
    if (passed && !Start(reason_)) return Unpacked::Damaged;
    // Reading the next header makes libarchive skip the data of any entry passed over.
    while (next_ <= index) {
        archive_entry* header = nullptr;
        int result = archive_read_next_header(pass_->handle, &header);
        if (result < ARCHIVE_WARN || result == ARCHIVE_EOF) {
            reason_ = result == ARCHIVE_EOF ? "the archive ends before it" : pass_->Failure();
            return Unpacked::Damaged;
        }
        ++next_;
        pass_->dataRead = false;
    }
    pass_->dataRead = true;
    static const uint8_t kZeros[4096] = {};
    uint64_t written = 0;
    for (;;) {
        const void* block = nullptr;
        size_t count = 0;
        la_int64_t offset = 0;
        int result = archive_read_data_block(pass_->handle, &block, &count, &offset);
        if (result == ARCHIVE_EOF) return Unpacked::Ended;
        if (result < ARCHIVE_WARN) {
            reason_ = pass_->Failure();
            // Unreadable when the source itself failed, Damaged when libarchive refused the data.
            return pass_->readFailure.empty() ? Unpacked::Damaged : Unpacked::Unreadable;
        }
        // A block may start past the last one's end: the gap is zeros.
        for (uint64_t gap; offset >= 0 && static_cast<uint64_t>(offset) > written; written += gap) {
            // A gap is filled in pieces of at most 4096 bytes. With 0 written and a block at
            // 10000, it takes 4096, 4096 and then 1808 bytes.
            gap = std::min<uint64_t>(sizeof kZeros, static_cast<uint64_t>(offset) - written);
            if (!take(kZeros, static_cast<size_t>(gap))) return Unpacked::Stopped;
        }
        // A taker that returns false stops the entry; empty blocks are not passed on.
        if (count > 0 && !take(static_cast<const uint8_t*>(block), count)) return Unpacked::Stopped;
        written += count;
    }
}
