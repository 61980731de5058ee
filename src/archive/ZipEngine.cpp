/*
 * Lists, tests or extracts the entries of a ZIP, RAR or 7z archive for a caller who drives it
 * through a C-style entry point and a set of callbacks. One Session holds all the state of one
 * call. It opens the archive and reads its directory, either directly as ZIP or through
 * LibarchiveReader. It then picks entries by the include and exclude lists, and either reports
 * each picked entry or checks its name, layout, method, sizes and password before decoding it into
 * an output file while counting bytes and the CRC. Several things carry from entry to entry within
 * the call: the worst status reported, the last password that worked, the replace-all or
 * replace-none answer, and the decoders and buffers.
 */
#include "archive/ZipEngine.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "archive/CodePage.h"
#include "archive/EntryDecoders.h"
#include "archive/EntryNames.h"
#include "archive/LibarchiveReader.h"
#include "archive/ReusedBuffer.h"
#include "archive/WinZipAes.h"
#include "archive/ZipArchive.h"

namespace {

// Upper bounds for the read buffer and the unpacked-output buffer; Unpack shrinks both to what a
// small entry needs, but never below one byte.
constexpr size_t kInputChunk = 256 * 1024;
constexpr size_t kOutputChunk = 256 * 1024;
// Size of the traditional encryption header that precedes the data; its last decrypted byte is the
// check byte TryPassword compares.
constexpr size_t kEncryptionHeader = 12;
// How many times the password callback may be asked per entry; a password remembered from an
// earlier entry gets one extra try that does not count.
constexpr int kPasswordTries = 3;
// Size of the buffer handed to the password callback; at most one byte less than this is kept as
// the password.
constexpr int kPasswordBuffer = 256;

// PKWARE's traditional encryption.
class TraditionalCipher final : public EntryDecryption {
public:
    // The three keys start from fixed values and take in every password byte in order, so the
    // state after construction depends on the whole password.
    explicit TraditionalCipher(const std::string& password) {
        for (char c : password) Update(static_cast<uint8_t>(c));
    }
    // Decrypts in place and always succeeds: each byte is XORed with a keystream byte derived from
    // the third key, then the plain byte advances the keys, so the bytes must be fed once each, in
    // stream order, starting at the encryption header.
    bool Decrypt(uint8_t* data, size_t count) override {
        for (size_t i = 0; i < count; ++i) {
            uint32_t temp = (keys_[2] | 2) & 0xFFFF;
            data[i] ^= static_cast<uint8_t>((temp * (temp ^ 1)) >> 8);
            Update(data[i]);
        }
        return true;
    }

private:
    // One byte step of the standard CRC-32, using zlib's table.
    static uint32_t Crc(uint32_t crc, uint8_t byte) { return table_[(crc ^ byte) & 0xFF] ^ (crc >> 8); }
    // Advances the key state from one plain byte: the first key by CRC, the second from the
    // first's low byte, and the third by CRC from the second's high byte.
    void Update(uint8_t plain) {
        keys_[0] = Crc(keys_[0], plain);
        keys_[1] = (keys_[1] + (keys_[0] & 0xFF)) * 134775813 + 1;
        keys_[2] = Crc(keys_[2], static_cast<uint8_t>(keys_[1] >> 24));
    }
    // zlib's CRC table, fetched once when the class is first initialised and shared by every
    // cipher.
    static inline const z_crc_t* table_ = get_crc_table();
    uint32_t keys_[3] = {305419896, 591751049, 878082192};
};

// An entry's packed bytes as they lie in the archive, decrypted when they are encrypted.
class EntryPieces final : public PackedPieces {
public:
    // Hands out up to `size` bytes starting at `offset`, one buffer-sized read at a time; every
    // piece lands in the same buffer, so each call overwrites the previous piece.
    EntryPieces(ArchiveSource& source, uint64_t offset, uint64_t size, EntryDecryption* decryption, uint8_t* buffer,
                size_t bufferSize)
        : source_(source), offset_(offset), size_(size), decryption_(decryption), buffer_(buffer),
          bufferSize_(bufferSize) {}
    bool Next(const uint8_t*& data, size_t& count) override {
        data = buffer_;
        // A count of zero with true means the end; for example, 600 KiB with a 256 KiB buffer
        // gives pieces of 256, 256 and 88 KiB, then 0.
        count = static_cast<size_t>(std::min<uint64_t>(bufferSize_, size_ - done_));
        if (count == 0) return true;
        // A failed read leaves its reason in reason_ and does not advance done_.
        if (!source_.ReadAt(offset_ + done_, buffer_, count, reason_)) return false;
        done_ += count;
        // Decryption runs only after the bytes are counted, and its failure ends the pieces with
        // false just as a read error does.
        return !decryption_ || decryption_->Decrypt(buffer_, count);
    }
    // Why the last read failed.
    const std::string& Reason() const { return reason_; }

private:
    ArchiveSource& source_;
    uint64_t offset_, size_, done_ = 0;
    EntryDecryption* decryption_;
    uint8_t* buffer_;
    size_t bufferSize_;
    std::string reason_;
};

// Eight lowercase hex digits with leading zeros, as the bad-CRC message prints a CRC.
std::string Hex(uint32_t value) {
    char text[12];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
    return text;
}

// The pieces of a message in one string, made at once.
std::string Joined(std::initializer_list<std::string_view> pieces) {
    size_t size = 0;
    for (std::string_view piece : pieces) size += piece.size();
    std::string text;
    text.reserve(size);
    for (std::string_view piece : pieces) text += piece;
    return text;
}

// Why no extraction can unpack the entry's method or encryption, or empty.
// AES needs the system's primitives and a key strength that WinZip defines.
std::string UnsupportedMethod(const ZipEntry& entry, const AesPrimitives* aes) {
    if (!IsUnpackableMethod(entry.method))
        return "unsupported compression method " + std::to_string(entry.method) + " (" + MethodName(entry) + ")";
    if (entry.encryption == ZipEncryption::Strong) return "its strong encryption is not supported";
    if (entry.encryption == ZipEncryption::OtherFormat)
        return "its encryption is not supported (passwords open ZIP archives only)";
    // An AesSaltSize of 0 means the entry's key strength is not one of the known ones.
    if (entry.encryption == ZipEncryption::Aes && (!aes || AesSaltSize(entry.aesStrength) == 0))
        return "its AES encryption is not supported";
    return {};
}

// The bytes that encryption puts before and after an entry's data.
struct EncryptionFrame {
    uint64_t header = 0, trailer = 0;
};

// Traditional encryption adds only its 12-byte header; AES adds its salt and verifier before the
// data and its authentication code after them. ProcessEntry subtracts both from the packed size.
EncryptionFrame FrameOf(const ZipEntry& entry) {
    if (entry.encryption == ZipEncryption::Traditional) return {kEncryptionHeader, 0};
    if (entry.encryption == ZipEncryption::Aes) return {AesSaltSize(entry.aesStrength) + kAesVerifierSize, kAesCodeSize};
    return {};
}

// The message callback takes 32-bit sizes, so any larger value is shown as 0xFFFFFFFF.
uint32_t Clamp32(uint64_t value) { return static_cast<uint32_t>(std::min<uint64_t>(value, 0xFFFFFFFF)); }

// An entry name as the include and exclude lists match it: either slash, and
// any letter case unless asked otherwise, walked by character.
std::string MatchingForm(std::string_view name, bool caseSensitive) {
    std::string form = WithSlashes(name);
    return caseSensitive ? form : WithSmallAsciiLetters(form);
}

std::vector<std::string> MatchingForms(const std::vector<std::string>& names, bool caseSensitive) {
    std::vector<std::string> forms;
    for (const std::string& name : names) forms.push_back(MatchingForm(name, caseSensitive));
    return forms;
}

// Stops at the given count, at the first null pointer or at the first empty name, whichever comes
// first; a null array gives an empty list.
std::vector<std::string> ReadNameList(int32_t count, char** names) {
    std::vector<std::string> list;
    for (int32_t i = 0; names && i < count && names[i] && names[i][0]; ++i) list.emplace_back(names[i]);
    return list;
}

// The state of one unzip call; Run is meant to be called once, and it sets source_, directory_ and
// reader_ before anything else uses them.
class Session {
public:
    // A null archive name or folder becomes an empty string; an empty folder is refused later by
    // PrepareFolder.
    Session(ExtractionFiles& files, const AesPrimitives* aes, const UnzipOptions& options,
            const UnzipCallbacks& callbacks)
        : files_(files), aes_(aes), flags_(options.flags), callbacks_(callbacks),
          zipFile_(options.zipFile ? options.zipFile : ""),
          folder_(options.extractFolder ? options.extractFolder : "") {}

    int32_t Run(const std::vector<std::string>& includes, const std::vector<std::string>& excludes);

private:
    bool Listing() const { return flags_.listOnly != 0; }
    bool Testing() const { return flags_.testZip != 0; }

    // Progress lines are printed only at message level 0 and only when a print callback is set.
    void Print(std::string line) {
        if (flags_.messageLevel == 0 && callbacks_.print)
            callbacks_.print(line.data(), static_cast<uint32_t>(line.size()));
    }
    // Problems are printed at every message level.
    void Problem(std::string line, int32_t status) {
        if (callbacks_.print) callbacks_.print(line.data(), static_cast<uint32_t>(line.size()));
        // status_ keeps the largest code reported so far, and Run returns it.
        status_ = std::max(status_, status);
    }
    // `shown` is the entry's name as PrintableName shows it.
    void Refuse(std::string_view shown, std::string_view why, int32_t status) {
        Problem(Joined({"skipping: ", shown, "  refused: ", why}), status);
    }

    bool ReadEntries(std::string& problem);
    std::vector<EntryLayout> Layout();
    std::vector<size_t> SelectEntries(const std::vector<std::string>& includes,
                                      const std::vector<std::string>& excludes);
    void ReportListing(const ZipEntry& entry);
    bool AskToGoOn(const ZipEntry& entry);
    bool PrepareFolder();
    void ProcessEntry(size_t index, const EntryLayout& layout);
    std::string TargetPath(const std::vector<std::string>& parts, bool entryIsFolder);
    bool MayReplace(const std::string& target);
    bool AskPassword(const ZipEntry& entry, std::string& password);
    KeyOpening TryPassword(const ZipEntry& entry, const std::vector<uint8_t>& header, const std::string& password,
                           std::unique_ptr<EntryDecryption>& opened, std::string& failure);
    std::unique_ptr<EntryDecryption> OpenDecryption(const ZipEntry& entry, const std::string& shown,
                                                    uint64_t headerOffset);
    Unpacked Unpack(size_t index, uint64_t dataOffset, uint64_t packedSize, EntryDecryption* decryption,
                    const UnpackedTaker& take, std::string& why);
    void Decode(size_t index, const std::string& shown, uint64_t dataOffset, uint64_t packedSize,
                EntryDecryption* decryption, const std::string& target);
    bool Authentic(const std::string& shown, uint64_t codeOffset, WinZipAesDecryption& decryption);

    ExtractionFiles& files_;
    const AesPrimitives* aes_;
    UnzipFlags flags_;
    // Held by reference, so the caller's callback structure must outlive the Session.
    const UnzipCallbacks& callbacks_;
    std::string zipFile_;
    std::string folder_;
    std::unique_ptr<ArchiveSource> source_;
    ZipDirectory directory_;
    std::unique_ptr<LibarchiveReader> reader_;  // for a RAR or 7z archive
    // One refusal reason per directory entry, by the same index, filled only when reader_ is set;
    // an empty reason means the entry may be written.
    std::vector<std::string_view> readerRefusals_;
    int32_t status_ = kUnzipOk;
    std::string password_;        // the last password that opened an entry in this call
    // Set by a replace-all answer; after it, existing files are replaced without asking.
    bool replaceAll_ = false;
    // Set by a replace-none answer; after it, existing files are kept without asking.
    bool replaceNone_ = false;
    // Kept for every entry of the call.
    EntryDecoders decoders_;
    ReusedBuffer input_;
    ReusedBuffer inflated_;
};

// A listing returns once the picked entries are reported, so it never checks total sizes and never
// makes a folder; testing skips only the folder.
int32_t Session::Run(const std::vector<std::string>& includes, const std::vector<std::string>& excludes) {
    if (!Listing()) Print("Archive:  " + zipFile_);
    std::string reason;
    // Without a source there is nothing to read, so the call ends with the no-zip status.
    source_ = files_.OpenArchive(zipFile_, reason);
    if (!source_) {
        Problem("cannot open the archive \"" + zipFile_ + "\": " + reason, kUnzipNoZip);
        return status_;
    }
    if (!ReadEntries(reason)) {
        Problem("cannot read \"" + zipFile_ + "\": " + reason, kUnzipNoZip);
        return status_;
    }
    std::vector<size_t> selected = SelectEntries(includes, excludes);
    if (Listing()) {
        for (size_t i : selected) {
            ReportListing(directory_.entries[i]);
            // A RAR or 7z entry that is no file is known from its header alone.
            if (reader_ && !readerRefusals_[i].empty())
                Refuse(PrintableName(directory_.entries[i].name), readerRefusals_[i], kUnzipWarning);
        }
        return status_;
    }
    if (directory_.entries.empty()) {
        Problem("\"" + zipFile_ + "\" holds no files", kUnzipWarning);
        return status_;
    }
    // Each declared size is capped at one byte over the limit before it is added, so a single huge
    // size from the archive still exceeds the limit without overflowing the sum. Every entry
    // counts here, not only the picked ones.
    uint64_t declared = 0;
    for (const ZipEntry& entry : directory_.entries) declared += std::min(entry.size, kMostDeclaredBytes + 1);
    if (declared > kMostDeclaredBytes) {
        // The shift turns bytes into whole mebibytes for the message.
        Problem("refused \"" + zipFile_ + "\": its files would take " + std::to_string(declared >> 20) +
                    " MB or more, more than the 1024 MB any package may hold",
                kUnzipDisk);
        return status_;
    }
    // Layout is judged over the whole directory before any entry is written, so an overlap is
    // caught whichever entries are picked.
    std::vector<EntryLayout> layout = Layout();
    if (!Testing() && !PrepareFolder()) return status_;
    for (size_t i : selected) {
        const ZipEntry& entry = directory_.entries[i];
        // A cancel from the service callback stops all remaining entries, not only the current
        // one.
        if (!AskToGoOn(entry)) {
            Problem("extraction of \"" + zipFile_ + "\" cancelled", kUnzipCancelled);
            break;
        }
        ProcessEntry(i, layout[i]);
    }
    return status_;
}

// A RAR or 7z archive is read through libarchive, anything else as a ZIP archive.
bool Session::ReadEntries(std::string& problem) {
    char head[kLibarchiveSignatureSize];
    // A file shorter than the signature is compared by the bytes it has.
    size_t count = static_cast<size_t>(std::min<uint64_t>(sizeof head, source_->Size()));
    if (!source_->ReadAt(0, head, count, problem)) return false;
    // Anything without a RAR or 7z signature is read as ZIP, so a damaged or unknown file is
    // reported by the ZIP reader.
    if (!IsLibarchiveSignature(std::string_view(head, count))) return ReadZipDirectory(*source_, directory_, problem);
    reader_ = std::make_unique<LibarchiveReader>(*source_);
    return reader_->ReadDirectory(directory_, readerRefusals_, problem);
}

// Where each entry lies, for a ZIP archive; for the others, why an entry must not be written.
std::vector<EntryLayout> Session::Layout() {
    if (!reader_) return CheckEntryLayout(*source_, directory_);
    std::vector<EntryLayout> layout(directory_.entries.size());
    // The reader's entries get no data offset; only their refusal reason matters here.
    for (size_t i = 0; i < layout.size(); ++i) layout[i].problem = readerRefusals_[i];
    return layout;
}

std::vector<size_t> Session::SelectEntries(const std::vector<std::string>& includes,
                                           const std::vector<std::string>& excludes) {
    // Without lists every entry is wanted, and no name need be matched.
    if (includes.empty() && excludes.empty()) {
        std::vector<size_t> all(directory_.entries.size());
        std::iota(all.begin(), all.end(), size_t{0});
        return all;
    }
    bool caseSensitive = flags_.caseSensitive != 0;
    std::vector<std::string> included = MatchingForms(includes, caseSensitive);
    std::vector<std::string> excluded = MatchingForms(excludes, caseSensitive);
    // One flag per include name, so names that matched nothing can be reported afterwards.
    std::vector<bool> matched(includes.size(), false);
    std::vector<size_t> selected;
    for (size_t i = 0; i < directory_.entries.size(); ++i) {
        std::string name = MatchingForm(directory_.entries[i].name, caseSensitive);
        // With only exclude names, every entry starts as wanted.
        bool wanted = includes.empty();
        for (size_t k = 0; k < included.size(); ++k)
            if (included[k] == name) wanted = matched[k] = true;
        for (const std::string& form : excluded)
            if (form == name) wanted = false;
        if (wanted) selected.push_back(i);
    }
    for (size_t k = 0; k < includes.size(); ++k)
        if (!matched[k]) Problem("caution: filename not matched: " + PrintableName(includes[k]), kUnzipNotFound);
    return selected;
}

// The listing tells an entry that no extraction could unpack, as the
// extraction would, so that a caller may refuse the archive before extracting.
void Session::ReportListing(const ZipEntry& entry) {
    // Folders have no data to unpack, so their method is not judged.
    std::string unsupported = entry.IsFolder() ? std::string() : UnsupportedMethod(entry, aes_);
    if (!unsupported.empty()) Problem("skipping: " + PrintableName(entry.name) + "  " + unsupported, kUnzipUnsupported);
    if (!callbacks_.message) return;
    // The packed size as a percentage of the size, as the listing's ratio.
    uint64_t factor = entry.size ? std::min<uint64_t>((entry.packedSize * 100 + entry.size / 2) / entry.size, 32767)
                                 : 0;
    // The DOS date packs years since 1980 above bit 9, the month in bits 5 to 8 and the day in
    // bits 0 to 4; the time packs hours above bit 11 and minutes in bits 5 to 10. Seconds are not
    // passed on.
    uint32_t date = entry.dosDateTime >> 16, time = entry.dosDateTime & 0xFFFF;
    std::string method = MethodName(entry);
    // 'E' marks an encrypted entry of any kind.
    char mark = entry.encryption == ZipEncryption::None ? ' ' : 'E';
    callbacks_.message(Clamp32(entry.packedSize), Clamp32(entry.size), static_cast<uint32_t>(factor),
                       (date >> 5) & 0x0F, date & 0x1F, (date >> 9) + 1980, time >> 11, (time >> 5) & 0x3F, ' ',
                       entry.name.c_str(), method.c_str(), entry.crc, mark);
}

bool Session::AskToGoOn(const ZipEntry& entry) {
    // Folders and calls without a service callback always go on; any nonzero answer cancels. The
    // length passed counts the name's terminating null.
    if (entry.IsFolder() || !callbacks_.service) return true;
    return callbacks_.service(entry.name.c_str(), static_cast<uint32_t>(entry.name.size() + 1)) == 0;
}

bool Session::PrepareFolder() {
    if (folder_.empty()) {
        Problem("no extraction folder was given for \"" + zipFile_ + "\"", kUnzipParameter);
        return false;
    }
    // Trailing separators are trimmed, but a folder of one character is kept as it is.
    while (folder_.size() > 1 && (folder_.back() == files_.Separator() || folder_.back() == '/'))
        folder_.pop_back();
    std::string reason;
    if (!files_.MakeFolder(folder_, reason)) {
        Problem("cannot create the folder \"" + folder_ + "\": " + reason, kUnzipDisk);
        return false;
    }
    return true;
}

// The path of what the entry's written parts name inside the extraction
// folder, with the folders on the way made, and the entry's own when it is a
// folder; "" after a printed failure.
std::string Session::TargetPath(const std::vector<std::string>& parts, bool entryIsFolder) {
    std::string path = folder_;
    for (size_t i = 0; i < parts.size(); ++i) {
        path += files_.Separator();
        size_t partStart = path.size();
        path += parts[i];
        // Only the part just added is changed, never the extraction folder itself.
        if (flags_.spaceToUnderscore) std::replace(path.begin() + partStart, path.end(), ' ', '_');
        // Every part but the last names a folder; the last one does too when the entry itself is a
        // folder.
        bool folder = entryIsFolder || i + 1 < parts.size();
        std::string reason;
        // While testing nothing is made, but the path is still built and returned.
        if (folder && !Testing() && !files_.MakeFolder(path, reason)) {
            Problem("cannot create the folder \"" + path + "\": " + reason, kUnzipDisk);
            return {};
        }
    }
    return path;
}

// The checks run in order: name, then folder handling, then layout, method and sizes, then the
// target path and any existing file. Only after all of them is a password asked for, so a refused
// entry never prompts.
void Session::ProcessEntry(size_t index, const EntryLayout& layout) {
    const ZipEntry& entry = directory_.entries[index];
    std::string shown = PrintableName(entry.name);
    std::vector<std::string> parts;
    std::string refusal = EntryNameRefusal(entry.name, flags_.useFolderNames != 0, parts, entry.lostCharacters);
    if (!refusal.empty()) return Refuse(shown, refusal, kUnzipWarning);
    if (entry.IsFolder()) {
        // A folder whose name gives no written parts is skipped silently; "creating" is printed
        // only when the folder was actually made.
        if (!parts.empty() && !Testing() && !TargetPath(parts, true).empty()) Print("   creating: " + shown);
        return;
    }
    if (!layout.problem.empty()) return Refuse(shown, layout.problem, kUnzipBadError);
    if (std::string why = UnsupportedMethod(entry, aes_); !why.empty())
        return Problem("skipping: " + shown + "  " + why, kUnzipUnsupported);
    EncryptionFrame frame = FrameOf(entry);
    uint64_t framing = frame.header + frame.trailer;
    // A stored entry must hold exactly its size plus the framing: a 100-byte stored entry under
    // traditional encryption needs a packed size of 112.
    if (entry.packedSize < framing || (entry.method == 0 && entry.packedSize - framing != entry.size))
        return Refuse(shown, "its packed size does not fit its size", kUnzipBadError);
    std::string target = TargetPath(parts, false);
    if (target.empty()) return;
    // When overwriteExisting is set, or while testing, existing files are neither checked nor
    // asked about.
    if (!Testing() && !flags_.overwriteExisting && files_.Exists(target) && !MayReplace(target)) {
        Print("  skipping: " + shown + "  (a file of that name exists)");
        return;
    }
    std::unique_ptr<EntryDecryption> decryption;
    // layout.dataOffset is where the encryption header begins, which is where OpenDecryption reads
    // it.
    if (entry.encryption != ZipEncryption::None && !(decryption = OpenDecryption(entry, shown, layout.dataOffset)))
        return;
    // The data begin after the encryption header, and their length leaves out both the header and
    // the trailer.
    Decode(index, shown, layout.dataOffset + frame.header, entry.packedSize - framing, decryption.get(), target);
}

// The callback gets a null-terminated copy of the path, and the length it gets counts the null.
// Any answer other than the three known ones keeps the existing file.
bool Session::MayReplace(const std::string& target) {
    if (replaceAll_) return true;
    if (replaceNone_ || !callbacks_.replace) return false;
    std::vector<char> name(target.begin(), target.end());
    name.push_back('\0');
    switch (callbacks_.replace(name.data(), static_cast<uint32_t>(name.size()))) {
    case kReplaceYes: return true;
    case kReplaceAll: return replaceAll_ = true;
    case kReplaceNone: replaceNone_ = true; return false;
    default: return false;
    }
}

bool Session::AskPassword(const ZipEntry& entry, std::string& password) {
    if (!callbacks_.password) return false;
    // The buffer is zeroed first, and the kept length stops before the last byte, so the password
    // is bounded even if the callback writes no terminator.
    char buffer[kPasswordBuffer] = {};
    // A nonzero return means the user gave no password.
    if (callbacks_.password(buffer, kPasswordBuffer, "Enter password for ", entry.name.c_str()) != 0) return false;
    password.assign(buffer, strnlen(buffer, kPasswordBuffer - 1));
    return true;
}

// Whether `password` opens the entry whose encryption header is `header`:
// PKWARE's check byte (the CRC's or the time's high byte), or WinZip's verifier.
KeyOpening Session::TryPassword(const ZipEntry& entry, const std::vector<uint8_t>& header, const std::string& password,
                                std::unique_ptr<EntryDecryption>& opened, std::string& failure) {
    if (entry.encryption == ZipEncryption::Aes) {
        std::unique_ptr<WinZipAesDecryption> aes;
        KeyOpening opening = WinZipAesDecryption::Open(*aes_, entry.aesStrength, header.data(), password, aes, failure);
        opened = std::move(aes);
        return opening;
    }
    // With a data descriptor the CRC is not known when the header is written, so the check byte is
    // the high byte of the DOS time instead.
    uint8_t check = entry.HasDataDescriptor() ? static_cast<uint8_t>(entry.dosDateTime >> 8)
                                              : static_cast<uint8_t>(entry.crc >> 24);
    auto cipher = std::make_unique<TraditionalCipher>(password);
    std::vector<uint8_t> decrypted = header;
    // Decrypting the header copy also moves the cipher's keys past the header, which is why this
    // same cipher can go on to decrypt the data.
    cipher->Decrypt(decrypted.data(), decrypted.size());
    if (decrypted.back() != check) return KeyOpening::WrongPassword;
    opened = std::move(cipher);  // past the header, where the data begin
    return KeyOpening::Opened;
}

// The decryption of the entry's data with the password that opens it: the
// last good one of this call, or one asked for; nullptr after a printed refusal.
std::unique_ptr<EntryDecryption> Session::OpenDecryption(const ZipEntry& entry, const std::string& shown,
                                                         uint64_t headerOffset) {
    // The header is 12 bytes for traditional encryption, or the salt plus the verifier for AES.
    std::vector<uint8_t> header(FrameOf(entry).header);
    std::string failure;
    if (!source_->ReadAt(headerOffset, header.data(), header.size(), failure)) {
        Refuse(shown, "it is cut short", kUnzipError);
        return nullptr;
    }
    std::unique_ptr<EntryDecryption> opened;
    std::string password = password_;
    // Attempt 0 tries the remembered password without asking; with none remembered, the loop
    // starts at the first ask. A wrong remembered password therefore leads to up to kPasswordTries
    // asks, four tries in all.
    for (int attempt = password.empty() ? 1 : 0; attempt <= kPasswordTries; ++attempt) {
        if (attempt > 0 && !AskPassword(entry, password)) {
            Problem("skipping: " + shown + "  no password was given", kUnzipBadPassword);
            return nullptr;
        }
        switch (TryPassword(entry, header, password, opened, failure)) {
        // Remembered so that later entries of the call try this password first.
        case KeyOpening::Opened: password_ = password; return opened;
        // A failure that is not a wrong password ends the entry at once, without asking again.
        case KeyOpening::Failed: Refuse(shown, "it cannot be decrypted: " + failure, kUnzipError); return nullptr;
        case KeyOpening::WrongPassword: break;
        }
    }
    Problem("skipping: " + shown + "  incorrect password", kUnzipBadPassword);
    return nullptr;
}

// Unpacks the entry's data into `take`: a RAR or 7z entry through libarchive,
// a ZIP entry through its method's decoder. `why` gets the reason a reader gives.
Unpacked Session::Unpack(size_t index, uint64_t dataOffset, uint64_t packedSize, EntryDecryption* decryption,
                         const UnpackedTaker& take, std::string& why) {
    if (reader_) {
        Unpacked unpacked = reader_->Unpack(index, take);
        why = reader_->Reason();
        return unpacked;
    }
    const ZipEntry& entry = directory_.entries[index];
    // No larger than the entry needs.
    size_t inputSize = static_cast<size_t>(std::clamp<uint64_t>(packedSize, 1, kInputChunk));
    size_t outputSize = static_cast<size_t>(std::clamp<uint64_t>(entry.size, 1, kOutputChunk));
    EntryPieces pieces(*source_, dataOffset, packedSize, decryption, input_.Get(inputSize), inputSize);
    Unpacked unpacked = decoders_.Unpack(entry.method, entry.size, pieces, inflated_.Get(outputSize), outputSize, take);
    // Empty unless a read of the archive failed.
    why = pieces.Reason();
    return unpacked;
}

void Session::Decode(size_t index, const std::string& shown, uint64_t dataOffset, uint64_t packedSize,
                     EntryDecryption* decryption, const std::string& target) {
    const ZipEntry& entry = directory_.entries[index];
    std::string reason;
    std::unique_ptr<OutputFile> output;
    if (!Testing()) {
        // A stored entry is reported as extracting, any other method as inflating.
        Print((entry.method == 0 ? " extracting: " : "  inflating: ") + shown);
        output = files_.CreateOutput(target, reason);
        if (!output) return Problem("cannot create \"" + target + "\": " + reason, kUnzipDisk);
    }
    // A wrong password gets past the one-byte check one time in 256; what it
    // decrypts then looks like damage.
    bool traditional = entry.encryption == ZipEncryption::Traditional;
    std::string orBadPassword = traditional ? ", or the password is incorrect" : "";
    uint64_t produced = 0;
    // The running CRC of the bytes produced, checked against the directory's CRC at the end.
    uint32_t crc = crc32(0, nullptr, 0);
    // Takes a piece of the entry's data; false once the entry must be refused.
    auto take = [&](const uint8_t* data, size_t count) {
        // produced never exceeds entry.size, so the subtraction cannot wrap; returning false makes
        // the unpacker stop with Stopped.
        if (count > entry.size - produced) {
            Refuse(shown, "its data run past its declared size" + orBadPassword, kUnzipError);
            return false;
        }
        produced += count;
        crc = crc32(crc, data, static_cast<uInt>(count));
        if (output && !output->Write(data, count, reason)) {
            Problem("cannot write \"" + target + "\": " + reason, kUnzipDisk);
            return false;
        }
        return true;
    };
    std::string why;
    Unpacked unpacked = Unpack(index, dataOffset, packedSize, decryption, take, why);
    // A decryption failure takes precedence over whatever the unpacker reports.
    if (decryption && !decryption->Failure().empty())
        return Refuse(shown, "it cannot be decrypted: " + decryption->Failure(), kUnzipError);
    switch (unpacked) {
    // Stopped means take already printed why, so nothing more is said.
    case Unpacked::Stopped: return;
    case Unpacked::Unreadable: return Refuse(shown, "it is cut short (" + why + ")", kUnzipError);
    case Unpacked::Damaged:
        if (reader_) return Refuse(shown, "it cannot be unpacked: " + why, kUnzipError);
        return Refuse(shown, "its compressed data are damaged" + orBadPassword, kUnzipError);
    case Unpacked::NoMemory: return Problem("skipping: " + shown + "  out of memory", kUnzipDisk);
    case Unpacked::TooMuchMemory:
        return Refuse(shown, "unpacking it would take more than the " + std::to_string(kMostDecoderMemory >> 20) +
                                 " MB of memory any package may ask" + orBadPassword,
                      kUnzipError);
    case Unpacked::Unfinished: return Refuse(shown, "it is cut short" + orBadPassword, kUnzipError);
    case Unpacked::Ended: break;
    }
    // Ended with fewer bytes than declared is also a short entry.
    if (produced != entry.size) return Refuse(shown, "it is cut short" + orBadPassword, kUnzipError);
    bool aes = entry.encryption == ZipEncryption::Aes;
    // The authentication code lies right after the data, and packedSize excludes it. Only WinZip
    // AES entries reach here with AES encryption, because TryPassword makes a WinZipAesDecryption
    // for them.
    if (aes && !Authentic(shown, dataOffset + packedSize, static_cast<WinZipAesDecryption&>(*decryption))) return;
    // libarchive checks the CRCs of RAR and 7z entries itself; AE-2 leaves the CRC to the authentication code.
    if (!reader_ && !(aes && entry.aesVersion == 2) && crc != entry.crc)
        return Problem("skipping: " + shown + "  bad CRC " + Hex(crc) + "  (should be " + Hex(entry.crc) + ")" +
                           orBadPassword,
                       kUnzipError);
    // When testing there is no output, so success is only reported.
    if (!output) return Print("    testing: " + shown + "   OK");
    // The file takes the entry's DOS time when it is committed; on every earlier return it is
    // never committed.
    if (!output->Commit(entry.dosDateTime, reason))
        return Problem("cannot write \"" + target + "\": " + reason, kUnzipDisk);
}

// WinZip's authentication code after the data against the data read; false after a printed refusal.
bool Session::Authentic(const std::string& shown, uint64_t codeOffset, WinZipAesDecryption& decryption) {
    // The authentication code is read from the archive after the data and compared with the one
    // the decryption computed.
    uint8_t code[kAesCodeSize];
    std::string reason;
    if (!source_->ReadAt(codeOffset, code, sizeof code, reason)) {
        Refuse(shown, "it is cut short", kUnzipError);
        return false;
    }
    if (decryption.Authentic(code)) return true;
    // A decryption failure is reported as such; otherwise a mismatch cannot tell a wrong password
    // from damaged data.
    if (!decryption.Failure().empty())
        Refuse(shown, "it cannot be decrypted: " + decryption.Failure(), kUnzipError);
    else
        Refuse(shown, "its authentication code does not match: the password is incorrect or its data are damaged",
               kUnzipError);
    return false;
}

}  // namespace

// Checks the arguments before any Session is made: the archive name must be set and both counts
// must be at least 0 and below kUnzipNameSlots.
int32_t RunSingleEntryUnzip(ExtractionFiles& files, const AesPrimitives* aes, int32_t includeCount, char** includeNames,
                            int32_t excludeCount, char** excludeNames, const UnzipOptions& options,
                            const UnzipCallbacks& callbacks) {
    if (!options.zipFile || includeCount < 0 || excludeCount < 0 || includeCount >= kUnzipNameSlots ||
        excludeCount >= kUnzipNameSlots)
        return kUnzipParameter;
    Session session(files, aes, options, callbacks);
    return session.Run(ReadNameList(includeCount, includeNames), ReadNameList(excludeCount, excludeNames));
}

// The exported entry point, which uses the platform's files and AES primitives; null options or
// callbacks are refused.
int32_t UNZIP_API Wiz_SingleEntryUnzip(int32_t includeCount, char** includeNames, int32_t excludeCount,
                                       char** excludeNames, UnzipOptions* options, UnzipCallbacks* callbacks) {
    if (!options || !callbacks) return kUnzipParameter;
    return RunSingleEntryUnzip(PlatformExtractionFiles(), PlatformAesPrimitives(), includeCount, includeNames,
                               excludeCount, excludeNames, *options, *callbacks);
}

// Zeroes the caller's structure, then fills in its size, the zlib version (cut to the field's
// size) and the same version for all three engine entries. It returns 0 even for a null pointer.
int32_t UNZIP_API UzpVersion2(UnzipVersion* version) {
    if (!version) return 0;
    std::memset(version, 0, sizeof *version);
    version->structLength = sizeof *version;
    std::snprintf(version->date, sizeof version->date, "%s", "12 Dec 2026");
    std::snprintf(version->zlibVersion, sizeof version->zlibVersion, "%s", zlibVersion());
    // The built-in engine's own version, in every entry the library would fill.
    version->unzip = version->zipInfo = version->winDll = UnzipVersionEntry{1, 0, 0, 0};
    return 0;
}
