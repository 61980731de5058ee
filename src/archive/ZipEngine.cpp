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
#include "archive/ZipArchive.h"

namespace {

constexpr size_t kInputChunk = 256 * 1024;
constexpr size_t kOutputChunk = 256 * 1024;
constexpr size_t kEncryptionHeader = 12;
constexpr int kPasswordTries = 3;
constexpr int kPasswordBuffer = 256;

// PKWARE's traditional encryption.
class TraditionalCipher {
public:
    explicit TraditionalCipher(const std::string& password) {
        for (char c : password) Update(static_cast<uint8_t>(c));
    }
    void Decrypt(uint8_t* data, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            uint32_t temp = (keys_[2] | 2) & 0xFFFF;
            data[i] ^= static_cast<uint8_t>((temp * (temp ^ 1)) >> 8);
            Update(data[i]);
        }
    }

private:
    static uint32_t Crc(uint32_t crc, uint8_t byte) { return table_[(crc ^ byte) & 0xFF] ^ (crc >> 8); }
    void Update(uint8_t plain) {
        keys_[0] = Crc(keys_[0], plain);
        keys_[1] = (keys_[1] + (keys_[0] & 0xFF)) * 134775813 + 1;
        keys_[2] = Crc(keys_[2], static_cast<uint8_t>(keys_[1] >> 24));
    }
    static inline const z_crc_t* table_ = get_crc_table();
    uint32_t keys_[3] = {305419896, 591751049, 878082192};
};

// An entry's packed bytes as they lie in the archive, decrypted when they are encrypted.
class EntryPieces final : public PackedPieces {
public:
    EntryPieces(ArchiveSource& source, uint64_t offset, uint64_t size, TraditionalCipher* cipher, uint8_t* buffer,
                size_t bufferSize)
        : source_(source), offset_(offset), size_(size), cipher_(cipher), buffer_(buffer), bufferSize_(bufferSize) {}
    bool Next(const uint8_t*& data, size_t& count) override {
        data = buffer_;
        count = static_cast<size_t>(std::min<uint64_t>(bufferSize_, size_ - done_));
        if (count == 0) return true;
        if (!source_.ReadAt(offset_ + done_, buffer_, count, reason_)) return false;
        done_ += count;
        if (cipher_) cipher_->Decrypt(buffer_, count);
        return true;
    }
    // Why the last read failed.
    const std::string& Reason() const { return reason_; }

private:
    ArchiveSource& source_;
    uint64_t offset_, size_, done_ = 0;
    TraditionalCipher* cipher_;
    uint8_t* buffer_;
    size_t bufferSize_;
    std::string reason_;
};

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
std::string UnsupportedMethod(const ZipEntry& entry) {
    if (!IsUnpackableMethod(entry.method))
        return "unsupported compression method " + std::to_string(entry.method) + " (" + MethodName(entry) + ")";
    if (entry.encryption == ZipEncryption::Strong) return "its strong encryption is not supported";
    if (entry.encryption == ZipEncryption::OtherFormat) return "its encryption is not supported";
    return {};
}

uint32_t Clamp32(uint64_t value) { return static_cast<uint32_t>(std::min<uint64_t>(value, 0xFFFFFFFF)); }

// An entry name as the include and exclude lists match it: either slash, and
// any letter case unless asked otherwise, walked by character.
std::string MatchingForm(std::string_view name, bool caseSensitive) {
    std::string form = WithSlashes(name);
    for (size_t at = 0; !caseSensitive && at < form.size(); at += CharacterLength(form, at))
        if (form[at] >= 'A' && form[at] <= 'Z') form[at] = static_cast<char>(form[at] - 'A' + 'a');
    return form;
}

std::vector<std::string> MatchingForms(const std::vector<std::string>& names, bool caseSensitive) {
    std::vector<std::string> forms;
    for (const std::string& name : names) forms.push_back(MatchingForm(name, caseSensitive));
    return forms;
}

std::vector<std::string> ReadNameList(int32_t count, char** names) {
    std::vector<std::string> list;
    for (int32_t i = 0; names && i < count && names[i] && names[i][0]; ++i) list.emplace_back(names[i]);
    return list;
}

class Session {
public:
    Session(ExtractionFiles& files, const UnzipOptions& options, const UnzipCallbacks& callbacks)
        : files_(files), flags_(options.flags), callbacks_(callbacks),
          zipFile_(options.zipFile ? options.zipFile : ""),
          folder_(options.extractFolder ? options.extractFolder : "") {}

    int32_t Run(const std::vector<std::string>& includes, const std::vector<std::string>& excludes);

private:
    bool Listing() const { return flags_.listOnly != 0; }
    bool Testing() const { return flags_.testZip != 0; }

    void Print(std::string line) {
        if (flags_.messageLevel == 0 && callbacks_.print)
            callbacks_.print(line.data(), static_cast<uint32_t>(line.size()));
    }
    // Problems are printed at every message level.
    void Problem(std::string line, int32_t status) {
        if (callbacks_.print) callbacks_.print(line.data(), static_cast<uint32_t>(line.size()));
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
    bool OpenTraditional(const ZipEntry& entry, const std::string& shown, uint64_t dataOffset,
                         std::string& password);
    Unpacked Unpack(size_t index, uint64_t dataOffset, uint64_t packedSize, TraditionalCipher* cipher,
                    const UnpackedTaker& take, std::string& why);
    void Decode(size_t index, const std::string& shown, uint64_t dataOffset, uint64_t packedSize,
                const std::string* password, const std::string& target);

    ExtractionFiles& files_;
    UnzipFlags flags_;
    const UnzipCallbacks& callbacks_;
    std::string zipFile_;
    std::string folder_;
    std::unique_ptr<ArchiveSource> source_;
    ZipDirectory directory_;
    std::unique_ptr<LibarchiveReader> reader_;  // for a RAR or 7z archive
    std::vector<std::string_view> readerRefusals_;
    int32_t status_ = kUnzipOk;
    std::string password_;        // the last password that opened an entry in this call
    bool replaceAll_ = false;
    bool replaceNone_ = false;
    // Kept for every entry of the call.
    EntryDecoders decoders_;
    ReusedBuffer input_;
    ReusedBuffer inflated_;
};

int32_t Session::Run(const std::vector<std::string>& includes, const std::vector<std::string>& excludes) {
    if (!Listing()) Print("Archive:  " + zipFile_);
    std::string reason;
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
    uint64_t declared = 0;
    for (const ZipEntry& entry : directory_.entries) declared += std::min(entry.size, kMostDeclaredBytes + 1);
    if (declared > kMostDeclaredBytes) {
        Problem("refused \"" + zipFile_ + "\": its files would take " + std::to_string(declared >> 20) +
                    " MB or more, more than the 1024 MB any package may hold",
                kUnzipDisk);
        return status_;
    }
    std::vector<EntryLayout> layout = Layout();
    if (!Testing() && !PrepareFolder()) return status_;
    for (size_t i : selected) {
        const ZipEntry& entry = directory_.entries[i];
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
    size_t count = static_cast<size_t>(std::min<uint64_t>(sizeof head, source_->Size()));
    if (!source_->ReadAt(0, head, count, problem)) return false;
    if (!IsLibarchiveSignature(std::string_view(head, count))) return ReadZipDirectory(*source_, directory_, problem);
    reader_ = std::make_unique<LibarchiveReader>(*source_);
    return reader_->ReadDirectory(directory_, readerRefusals_, problem);
}

// Where each entry lies, for a ZIP archive; for the others, why an entry must not be written.
std::vector<EntryLayout> Session::Layout() {
    if (!reader_) return CheckEntryLayout(*source_, directory_);
    std::vector<EntryLayout> layout(directory_.entries.size());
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
    std::vector<bool> matched(includes.size(), false);
    std::vector<size_t> selected;
    for (size_t i = 0; i < directory_.entries.size(); ++i) {
        std::string name = MatchingForm(directory_.entries[i].name, caseSensitive);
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
    std::string unsupported = entry.IsFolder() ? std::string() : UnsupportedMethod(entry);
    if (entry.encryption == ZipEncryption::Aes && unsupported.empty()) unsupported = "its AES encryption is not supported";
    if (!unsupported.empty()) Problem("skipping: " + PrintableName(entry.name) + "  " + unsupported, kUnzipUnsupported);
    if (!callbacks_.message) return;
    // The packed size as a percentage of the size, as the listing's ratio.
    uint64_t factor = entry.size ? std::min<uint64_t>((entry.packedSize * 100 + entry.size / 2) / entry.size, 32767)
                                 : 0;
    uint32_t date = entry.dosDateTime >> 16, time = entry.dosDateTime & 0xFFFF;
    std::string method = MethodName(entry);
    char mark = entry.encryption == ZipEncryption::None ? ' ' : 'E';
    callbacks_.message(Clamp32(entry.packedSize), Clamp32(entry.size), static_cast<uint32_t>(factor),
                       (date >> 5) & 0x0F, date & 0x1F, (date >> 9) + 1980, time >> 11, (time >> 5) & 0x3F, ' ',
                       entry.name.c_str(), method.c_str(), entry.crc, mark);
}

bool Session::AskToGoOn(const ZipEntry& entry) {
    if (entry.IsFolder() || !callbacks_.service) return true;
    return callbacks_.service(entry.name.c_str(), static_cast<uint32_t>(entry.name.size() + 1)) == 0;
}

bool Session::PrepareFolder() {
    if (folder_.empty()) {
        Problem("no extraction folder was given for \"" + zipFile_ + "\"", kUnzipParameter);
        return false;
    }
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
        if (flags_.spaceToUnderscore) std::replace(path.begin() + partStart, path.end(), ' ', '_');
        bool folder = entryIsFolder || i + 1 < parts.size();
        std::string reason;
        if (folder && !Testing() && !files_.MakeFolder(path, reason)) {
            Problem("cannot create the folder \"" + path + "\": " + reason, kUnzipDisk);
            return {};
        }
    }
    return path;
}

void Session::ProcessEntry(size_t index, const EntryLayout& layout) {
    const ZipEntry& entry = directory_.entries[index];
    std::string shown = PrintableName(entry.name);
    std::vector<std::string> parts;
    std::string refusal = EntryNameRefusal(entry.name, flags_.useFolderNames != 0, parts, entry.lostCharacters);
    if (!refusal.empty()) return Refuse(shown, refusal, kUnzipWarning);
    if (entry.IsFolder()) {
        if (!parts.empty() && !Testing() && !TargetPath(parts, true).empty()) Print("   creating: " + shown);
        return;
    }
    if (!layout.problem.empty()) return Refuse(shown, layout.problem, kUnzipBadError);
    if (std::string why = UnsupportedMethod(entry); !why.empty())
        return Problem("skipping: " + shown + "  " + why, kUnzipUnsupported);
    uint64_t header = entry.encryption == ZipEncryption::Traditional ? kEncryptionHeader : 0;
    if (entry.packedSize < header || (entry.method == 0 && entry.encryption != ZipEncryption::Aes &&
                                      entry.packedSize - header != entry.size))
        return Refuse(shown, "its packed size does not fit its size", kUnzipBadError);
    std::string target = TargetPath(parts, false);
    if (target.empty()) return;
    if (!Testing() && !flags_.overwriteExisting && files_.Exists(target) && !MayReplace(target)) {
        Print("  skipping: " + shown + "  (a file of that name exists)");
        return;
    }
    std::string password;
    if (entry.encryption == ZipEncryption::Aes) {
        if (!AskPassword(entry, password))
            return Problem("skipping: " + shown + "  no password was given", kUnzipBadPassword);
        return Problem("skipping: " + shown + "  its AES encryption is not supported", kUnzipUnsupported);
    }
    if (header && !OpenTraditional(entry, shown, layout.dataOffset, password)) return;
    Decode(index, shown, layout.dataOffset + header, entry.packedSize - header, header ? &password : nullptr, target);
}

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
    char buffer[kPasswordBuffer] = {};
    if (callbacks_.password(buffer, kPasswordBuffer, "Enter password for ", entry.name.c_str()) != 0) return false;
    password.assign(buffer, strnlen(buffer, kPasswordBuffer - 1));
    return true;
}

// Finds the password that opens the entry: the last good one of this call, or
// one asked for. The header's last byte must match the CRC's (or time's) high byte.
bool Session::OpenTraditional(const ZipEntry& entry, const std::string& shown, uint64_t dataOffset,
                              std::string& password) {
    uint8_t header[kEncryptionHeader];
    std::string reason;
    if (!source_->ReadAt(dataOffset, header, sizeof header, reason)) {
        Refuse(shown, "it is cut short", kUnzipError);
        return false;
    }
    uint8_t check = entry.HasDataDescriptor() ? static_cast<uint8_t>(entry.dosDateTime >> 8)
                                              : static_cast<uint8_t>(entry.crc >> 24);
    auto opens = [&](const std::string& candidate) {
        uint8_t copy[kEncryptionHeader];
        std::memcpy(copy, header, sizeof copy);
        TraditionalCipher(candidate).Decrypt(copy, sizeof copy);
        return copy[kEncryptionHeader - 1] == check;
    };
    if (!password_.empty() && opens(password_)) {
        password = password_;
        return true;
    }
    for (int attempt = 0; attempt < kPasswordTries; ++attempt) {
        if (!AskPassword(entry, password)) {
            Problem("skipping: " + shown + "  no password was given", kUnzipBadPassword);
            return false;
        }
        if (opens(password)) {
            password_ = password;
            return true;
        }
    }
    Problem("skipping: " + shown + "  incorrect password", kUnzipBadPassword);
    return false;
}

// Unpacks the entry's data into `take`: a RAR or 7z entry through libarchive,
// a ZIP entry through its method's decoder. `why` gets the reason a reader gives.
Unpacked Session::Unpack(size_t index, uint64_t dataOffset, uint64_t packedSize, TraditionalCipher* cipher,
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
    EntryPieces pieces(*source_, dataOffset, packedSize, cipher, input_.Get(inputSize), inputSize);
    Unpacked unpacked = decoders_.Unpack(entry.method, entry.size, pieces, inflated_.Get(outputSize), outputSize, take);
    why = pieces.Reason();
    return unpacked;
}

void Session::Decode(size_t index, const std::string& shown, uint64_t dataOffset, uint64_t packedSize,
                     const std::string* password, const std::string& target) {
    const ZipEntry& entry = directory_.entries[index];
    std::string reason;
    std::unique_ptr<OutputFile> output;
    if (!Testing()) {
        Print((entry.method == 0 ? " extracting: " : "  inflating: ") + shown);
        output = files_.CreateOutput(target, reason);
        if (!output) return Problem("cannot create \"" + target + "\": " + reason, kUnzipDisk);
    }
    std::unique_ptr<TraditionalCipher> cipher;
    if (password) {
        cipher = std::make_unique<TraditionalCipher>(*password);
        uint8_t header[kEncryptionHeader];
        if (!source_->ReadAt(dataOffset - kEncryptionHeader, header, sizeof header, reason))
            return Refuse(shown, "it is cut short", kUnzipError);
        cipher->Decrypt(header, sizeof header);
    }
    // A wrong password gets past the one-byte check one time in 256; what it
    // decrypts then looks like damage.
    std::string orBadPassword = password ? ", or the password is incorrect" : "";
    uint64_t produced = 0;
    uint32_t crc = crc32(0, nullptr, 0);
    // Takes a piece of the entry's data; false once the entry must be refused.
    auto take = [&](const uint8_t* data, size_t count) {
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
    switch (Unpack(index, dataOffset, packedSize, cipher.get(), take, why)) {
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
    if (produced != entry.size) return Refuse(shown, "it is cut short" + orBadPassword, kUnzipError);
    // libarchive checks the CRCs of RAR and 7z entries itself.
    if (!reader_ && crc != entry.crc)
        return Problem("skipping: " + shown + "  bad CRC " + Hex(crc) + "  (should be " + Hex(entry.crc) + ")" +
                           orBadPassword,
                       kUnzipError);
    if (!output) return Print("    testing: " + shown + "   OK");
    if (!output->Commit(entry.dosDateTime, reason))
        return Problem("cannot write \"" + target + "\": " + reason, kUnzipDisk);
}

}  // namespace

int32_t RunSingleEntryUnzip(ExtractionFiles& files, int32_t includeCount, char** includeNames,
                            int32_t excludeCount, char** excludeNames, const UnzipOptions& options,
                            const UnzipCallbacks& callbacks) {
    if (!options.zipFile || includeCount < 0 || excludeCount < 0 || includeCount >= kUnzipNameSlots ||
        excludeCount >= kUnzipNameSlots)
        return kUnzipParameter;
    Session session(files, options, callbacks);
    return session.Run(ReadNameList(includeCount, includeNames), ReadNameList(excludeCount, excludeNames));
}

int32_t UNZIP_API Wiz_SingleEntryUnzip(int32_t includeCount, char** includeNames, int32_t excludeCount,
                                       char** excludeNames, UnzipOptions* options, UnzipCallbacks* callbacks) {
    if (!options || !callbacks) return kUnzipParameter;
    return RunSingleEntryUnzip(PlatformExtractionFiles(), includeCount, includeNames, excludeCount, excludeNames,
                               *options, *callbacks);
}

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
