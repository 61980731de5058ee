#include "archive/ZipArchive.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <numeric>
#include <string_view>

#include "archive/EntryNames.h"
#include "archive/ReusedBuffer.h"

namespace {

constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kEnd64Signature = 0x06064b50;
constexpr uint32_t kLocator64Signature = 0x07064b50;
constexpr size_t kEndSize = 22;
constexpr size_t kEndScanBlock = 4096;
constexpr size_t kLocator64Size = 20;
constexpr size_t kEnd64Size = 56;
constexpr size_t kCentralSize = 46;
constexpr uint32_t kDigitalSignatureSignature = 0x05054b50;
constexpr size_t kDigitalSignatureSize = 6;
constexpr size_t kLocalSize = 30;
constexpr uint16_t kZip64Extra = 0x0001;
constexpr uint16_t kAesExtra = 0x9901;
constexpr uint16_t kUnicodePathExtra = 0x7075;
constexpr uint16_t kAesMethod = 99;

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p) { return Get16(p) | static_cast<uint32_t>(Get16(p + 2)) << 16; }
uint64_t Get64(const uint8_t* p) { return Get32(p) | static_cast<uint64_t>(Get32(p + 4)) << 32; }

bool InFile(const ArchiveSource& source, uint64_t offset, size_t count) {
    return offset <= source.Size() && count <= source.Size() - offset;
}

// Reads `count` bytes at `offset` into `bytes`, which holds at least that many.
bool ReadBytes(ArchiveSource& source, uint64_t offset, size_t count, uint8_t* bytes, std::string& problem) {
    if (!InFile(source, offset, count)) {
        problem = "the archive ends too early";
        return false;
    }
    return count == 0 || source.ReadAt(offset, bytes, count, problem);
}

// The fields a ZIP64 extra block replaces, in the order the format stores them.
struct Zip64Fields {
    uint64_t* size = nullptr;
    uint64_t* packedSize = nullptr;
    uint64_t* offset = nullptr;
};

// Walks the extra blocks: ZIP64 sizes and offset, the AES block and the
// Unicode Path block (whose data `unicodePath` is left pointing at).
bool ReadExtraBlocks(const uint8_t* extra, size_t length, Zip64Fields fields, ZipEntry* aesEntry,
                     std::string_view* unicodePath, std::string& problem) {
    size_t at = 0;
    while (at + 4 <= length) {
        uint16_t id = Get16(extra + at);
        size_t blockSize = Get16(extra + at + 2);
        const uint8_t* block = extra + at + 4;
        if (at + 4 + blockSize > length) break;  // a cut-off last block is padding in some archivers
        if (id == kZip64Extra) {
            size_t used = 0;
            for (uint64_t* field : {fields.size, fields.packedSize, fields.offset}) {
                if (!field) continue;
                if (used + 8 > blockSize) {
                    problem = "its ZIP64 information is incomplete";
                    return false;
                }
                *field = Get64(block + used);
                used += 8;
            }
        } else if (id == kAesExtra && aesEntry && blockSize >= 7) {
            aesEntry->encryption = ZipEncryption::Aes;
            aesEntry->aesVersion = Get16(block);
            aesEntry->aesStrength = block[4];
            aesEntry->method = Get16(block + 5);
        } else if (id == kUnicodePathExtra && unicodePath) {
            *unicodePath = std::string_view(reinterpret_cast<const char*>(block), blockSize);
        }
        at += 4 + blockSize;
    }
    return true;
}

// What an end record says; in the classic record a field of all ones leaves
// the value to the ZIP64 end record.
struct EndFields {
    uint64_t disk = 0;
    uint64_t directoryDisk = 0;    // the disk the central directory starts on
    uint64_t diskEntries = 0;      // entries on this disk
    uint64_t entryCount = 0;
    uint64_t directorySize = 0;
    uint64_t directoryOffset = 0;  // as declared, before any prefix is accounted for
};

struct EndRecord {
    EndFields fields;
    uint64_t directoryEnd = 0;     // where the central directory really ends in the file
    std::string comment;
};

// Where the end record starts, nearest the file's end first and skipping any
// whose comment would run past the end; false when there is none. Most
// archives end with their end record, or with a short comment after it: the
// last bytes are looked at first, then block by block towards the longest
// comment's reach, each byte read once.
bool LocateEndRecord(ArchiveSource& source, uint64_t& recordOffset, std::string& problem) {
    uint64_t size = source.Size();
    uint64_t lowest = size - std::min<uint64_t>(size, kEndSize + 0xFFFF);
    uint8_t bytes[kEndScanBlock + kEndSize - 1];
    // Records may start anywhere from `lowest` up to `next` (excluded); each
    // block holds the starts it looks at and the rest of the last one's record.
    uint64_t next = size - kEndSize + 1;
    for (size_t count = 1; next > lowest; count = kEndScanBlock) {
        count = static_cast<size_t>(std::min<uint64_t>(count, next - lowest));
        uint64_t start = next - count;
        if (!ReadBytes(source, start, count + kEndSize - 1, bytes, problem)) return false;
        for (size_t at = count; at-- > 0;) {
            const uint8_t* p = bytes + at;
            if (Get32(p) == kEndSignature && start + at + kEndSize + Get16(p + 20) <= size) {
                recordOffset = start + at;
                return true;
            }
        }
        next = start;
    }
    problem = "it has no end record, so it is not a ZIP archive or it is cut short";
    return false;
}

bool FindEndRecord(ArchiveSource& source, EndRecord& end, uint64_t& endOffset, std::string& problem) {
    if (source.Size() < kEndSize) {
        problem = "it is too short to be a ZIP archive";
        return false;
    }
    uint8_t p[kEndSize];
    if (!LocateEndRecord(source, endOffset, problem) || !ReadBytes(source, endOffset, kEndSize, p, problem))
        return false;
    end.fields = {Get16(p + 4), Get16(p + 6), Get16(p + 8), Get16(p + 10), Get32(p + 12), Get32(p + 16)};
    end.comment.resize(Get16(p + 20));
    if (!ReadBytes(source, endOffset + kEndSize, end.comment.size(), reinterpret_cast<uint8_t*>(end.comment.data()),
                   problem))
        return false;
    end.directoryEnd = endOffset;
    return true;
}

// The ZIP64 record's value stands where the classic record's field is all ones;
// elsewhere the two must agree. False when they do not.
bool MergeEndField(uint64_t& classic, uint64_t allOnes, uint64_t zip64) {
    if (classic == allOnes) classic = zip64;
    return classic == zip64;
}

// The ZIP64 end record, when a locator stands right before the end record.
bool ReadEnd64Record(ArchiveSource& source, uint64_t endOffset, EndRecord& end, std::string& problem) {
    if (endOffset < kLocator64Size + kEnd64Size) return true;
    uint8_t locator[kLocator64Size];
    if (!ReadBytes(source, endOffset - kLocator64Size, kLocator64Size, locator, problem)) return false;
    if (Get32(locator) != kLocator64Signature) return true;
    if (Get32(locator + 4) != 0 || Get32(locator + 16) > 1) {
        problem = "it is split over several volumes, which is not supported";
        return false;
    }
    // Right before the locator, unless the record carries extensible data; then where the locator says.
    uint64_t recordOffset = endOffset - kLocator64Size - kEnd64Size;
    uint8_t record[kEnd64Size];
    if (!ReadBytes(source, recordOffset, kEnd64Size, record, problem)) return false;
    if (Get32(record) != kEnd64Signature) {
        recordOffset = Get64(locator + 8);
        if (recordOffset > endOffset || !ReadBytes(source, recordOffset, kEnd64Size, record, problem) ||
            Get32(record) != kEnd64Signature) {
            problem = "its ZIP64 end record is missing";
            return false;
        }
    }
    const uint8_t* p = record;
    EndFields& f = end.fields;
    if (!MergeEndField(f.disk, 0xFFFF, Get32(p + 16)) || !MergeEndField(f.directoryDisk, 0xFFFF, Get32(p + 20)) ||
        !MergeEndField(f.diskEntries, 0xFFFF, Get64(p + 24)) || !MergeEndField(f.entryCount, 0xFFFF, Get64(p + 32)) ||
        !MergeEndField(f.directorySize, 0xFFFFFFFF, Get64(p + 40)) ||
        !MergeEndField(f.directoryOffset, 0xFFFFFFFF, Get64(p + 48))) {
        problem = "its end record and its ZIP64 end record disagree";
        return false;
    }
    end.directoryEnd = recordOffset;
    return true;
}

// The record at `at` of the directory's `size` bytes; moves `at` past it.
bool ReadCentralRecord(const uint8_t* bytes, size_t size, size_t& at, uint64_t prefix, uint64_t fileSize,
                       ZipEntry& entry, std::string& problem) {
    if (at + kCentralSize > size || Get32(bytes + at) != kCentralSignature) {
        problem = "its central directory is damaged";
        return false;
    }
    const uint8_t* p = bytes + at;
    size_t nameLength = Get16(p + 28), extraLength = Get16(p + 30), commentLength = Get16(p + 32);
    if (at + kCentralSize + nameLength + extraLength + commentLength > size) {
        problem = "its central directory is damaged";
        return false;
    }
    entry.flags = Get16(p + 8);
    entry.method = Get16(p + 10);
    entry.dosDateTime = static_cast<uint32_t>(Get16(p + 14)) << 16 | Get16(p + 12);
    entry.crc = Get32(p + 16);
    entry.packedSize = Get32(p + 20);
    entry.size = Get32(p + 24);
    entry.localHeaderOffset = Get32(p + 42);
    entry.storedName.assign(reinterpret_cast<const char*>(p + kCentralSize), nameLength);
    if (entry.flags & 0x0001)
        entry.encryption = (entry.flags & 0x0040) ? ZipEncryption::Strong : ZipEncryption::Traditional;
    Zip64Fields fields;
    if (entry.size == 0xFFFFFFFF) fields.size = &entry.size;
    if (entry.packedSize == 0xFFFFFFFF) fields.packedSize = &entry.packedSize;
    if (entry.localHeaderOffset == 0xFFFFFFFF) fields.offset = &entry.localHeaderOffset;
    StoredName stored{entry.storedName, entry.flags, Get16(p + 4), Get32(p + 38), {}};
    bool extraRead =
        ReadExtraBlocks(p + kCentralSize + nameLength, extraLength, fields, &entry, &stored.unicodePath, problem);
    entry.name = AnsiEntryName(stored, entry.lostCharacters);
    if (!extraRead) {
        problem = "entry \"" + PrintableName(entry.name) + "\": " + problem;
        return false;
    }
    if (entry.method == kAesMethod && entry.encryption != ZipEncryption::Aes)
        entry.encryption = ZipEncryption::Aes;  // method 99 without its block: still AES
    if (entry.localHeaderOffset > fileSize - prefix || entry.packedSize > fileSize) {
        problem = "entry \"" + PrintableName(entry.name) + "\" points outside the archive";
        return false;
    }
    entry.localHeaderOffset += prefix;
    at += kCentralSize + nameLength + extraLength + commentLength;
    return true;
}

bool IsSplit(const EndFields& fields) {
    return fields.disk != 0 || fields.directoryDisk != 0 || fields.diskEntries != fields.entryCount;
}

bool CentralRecordAt(const uint8_t* bytes, size_t size, size_t at) {
    return at + 4 <= size && Get32(bytes + at) == kCentralSignature;
}

// A digital signature may close the central directory, after its last record.
bool DigitalSignatureFills(const uint8_t* bytes, size_t size, size_t at) {
    return at + kDigitalSignatureSize <= size && Get32(bytes + at) == kDigitalSignatureSignature &&
           at + kDigitalSignatureSize + Get16(bytes + at + 4) == size;
}

}  // namespace

bool ReadZipDirectory(ArchiveSource& source, ZipDirectory& directory, std::string& problem) {
    EndRecord end;
    uint64_t endOffset = 0;
    if (!FindEndRecord(source, end, endOffset, problem)) return false;
    directory.comment = end.comment;
    if (!ReadEnd64Record(source, endOffset, end, problem)) return false;
    const EndFields& fields = end.fields;
    if (IsSplit(fields)) {
        problem = "it is split over several volumes, which is not supported";
        return false;
    }
    // Data put before the archive (a self-extractor's stub) shifts every offset alike.
    if (fields.directorySize > end.directoryEnd || fields.directoryOffset > end.directoryEnd - fields.directorySize) {
        problem = "its central directory lies outside the file";
        return false;
    }
    directory.directoryStart = end.directoryEnd - fields.directorySize;
    uint64_t prefix = directory.directoryStart - fields.directoryOffset;
    size_t size = static_cast<size_t>(fields.directorySize);
    ReusedBuffer buffer;
    uint8_t* bytes = buffer.Get(size);
    if (!ReadBytes(source, directory.directoryStart, size, bytes, problem)) return false;
    directory.entries.clear();
    directory.entries.reserve(static_cast<size_t>(std::min<uint64_t>(fields.entryCount, size / kCentralSize)));
    // Every record the directory's bytes hold is read, so that the end record's
    // count can be held against them: a count too low would leave files out.
    size_t at = 0;
    while (CentralRecordAt(bytes, size, at)) {
        ZipEntry entry;
        if (!ReadCentralRecord(bytes, size, at, prefix, source.Size(), entry, problem)) return false;
        directory.entries.push_back(std::move(entry));
    }
    bool filled = at == size || DigitalSignatureFills(bytes, size, at);
    if (!filled && directory.entries.size() < fields.entryCount) {
        problem = "its central directory is damaged";
        return false;
    }
    if (directory.entries.size() != fields.entryCount) {
        problem = "its end record counts " + std::to_string(fields.entryCount) +
                  " entries, but its central directory holds " + std::to_string(directory.entries.size());
        return false;
    }
    if (!filled) {
        problem = "its end record gives its central directory " + std::to_string(size) +
                  " bytes, but its last entry ends after " + std::to_string(at);
        return false;
    }
    return true;
}

namespace {

// Why the local header of an entry cannot be trusted, or empty; sets dataOffset.
// `variable` is room for the header's name and extra field, kept from entry to entry.
std::string_view CheckLocalHeader(ArchiveSource& source, const ZipEntry& entry, ReusedBuffer& variable,
                                  uint64_t& dataOffset) {
    std::string problem;
    uint8_t header[kLocalSize];
    if (!ReadBytes(source, entry.localHeaderOffset, kLocalSize, header, problem) ||
        Get32(header) != kLocalSignature)
        return "its local header is missing";
    const uint8_t* p = header;
    size_t nameLength = Get16(p + 26), extraLength = Get16(p + 28);
    uint64_t variableOffset = entry.localHeaderOffset + kLocalSize;
    // Room is made only for what the file holds.
    if (!InFile(source, variableOffset, nameLength + extraLength)) return "its local header is cut short";
    uint8_t* nameAndExtra = variable.Get(nameLength + extraLength);
    if (!ReadBytes(source, variableOffset, nameLength + extraLength, nameAndExtra, problem))
        return "its local header is cut short";
    if (std::string_view(reinterpret_cast<const char*>(nameAndExtra), nameLength) != entry.storedName)
        return "its local header names another file";
    uint16_t flags = Get16(p + 6);
    uint16_t method = Get16(p + 8);
    uint16_t centralMethod = entry.encryption == ZipEncryption::Aes ? kAesMethod : entry.method;
    if ((flags & 0x0001) != (entry.flags & 0x0001) || (method != centralMethod && method != entry.method))
        return "its local header disagrees with the central directory";
    uint32_t crc = Get32(p + 14);
    uint64_t packedSize = Get32(p + 18), size = Get32(p + 22);
    Zip64Fields fields;
    if (size == 0xFFFFFFFF) fields.size = &size;
    if (packedSize == 0xFFFFFFFF) fields.packedSize = &packedSize;
    if (!ReadExtraBlocks(nameAndExtra + nameLength, extraLength, fields, nullptr, nullptr, problem))
        return "its local header is damaged";
    // With a data descriptor (and AES for the CRC) the local header may leave a field at zero.
    bool deferred = (flags & 0x0008) != 0;
    auto agrees = [](uint64_t local, uint64_t central, bool mayBeZero) {
        return local == central || (mayBeZero && local == 0);
    };
    if (!agrees(crc, entry.crc, deferred || entry.encryption == ZipEncryption::Aes) ||
        !agrees(packedSize, entry.packedSize, deferred) || !agrees(size, entry.size, deferred))
        return "its local header disagrees with the central directory";
    dataOffset = entry.localHeaderOffset + kLocalSize + nameLength + extraLength;
    return {};
}

}  // namespace

std::vector<EntryLayout> CheckEntryLayout(ArchiveSource& source, const ZipDirectory& directory) {
    const auto& entries = directory.entries;
    std::vector<EntryLayout> layout(entries.size());
    std::vector<uint64_t> spanEnd(entries.size());
    ReusedBuffer variable;
    for (size_t i = 0; i < entries.size(); ++i) {
        layout[i].problem = CheckLocalHeader(source, entries[i], variable, layout[i].dataOffset);
        spanEnd[i] = layout[i].problem.empty() ? layout[i].dataOffset + entries[i].packedSize
                                               : entries[i].localHeaderOffset + kLocalSize;
        if (layout[i].problem.empty() && spanEnd[i] > directory.directoryStart)
            layout[i].problem = "its data run into the central directory";
    }
    // Sorted by where they start, no entry may begin before the one before it ended.
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return entries[a].localHeaderOffset < entries[b].localHeaderOffset;
    });
    size_t furthest = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        size_t i = order[k];
        if (k > 0 && entries[i].localHeaderOffset < spanEnd[furthest]) {
            for (size_t both : {i, furthest})
                if (layout[both].problem.empty()) layout[both].problem = "its data overlap another entry";
        }
        if (k == 0 || spanEnd[i] > spanEnd[furthest]) furthest = i;
    }
    return layout;
}

std::string MethodName(const ZipEntry& entry) {
    if (!entry.methodName.empty()) return entry.methodName;
    static const char* const kNames[] = {"Stored", "Shrunk", "Reduce1", "Reduce2", "Reduce3",
                                         "Reduce4", "Implode", "Token", "Defl:N", "Def64#",
                                         "ImplDCL", "PKres11", "BZip2"};
    if (entry.method == 8) {
        static const char kLevels[] = {'N', 'X', 'F', 'S'};
        return std::string("Defl:") + kLevels[(entry.flags >> 1) & 3];
    }
    if (entry.method < std::size(kNames)) return kNames[entry.method];
    switch (entry.method) {
    case 14: return "LZMA";
    case 93: return "Zstd";
    case 95: return "XZ";
    case 97: return "WavPack";
    case 98: return "PPMd";
    default: {
        char name[16];
        std::snprintf(name, sizeof name, "Unk:%03u", static_cast<unsigned>(entry.method));
        return name;
    }
    }
}
