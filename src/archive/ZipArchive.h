#pragma once
// The structures of a ZIP archive: end records (ZIP64 included), the central
// directory and the local headers. Nothing here trusts the archive: every
// size and offset is checked against the file before it is used.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "archive/CodePage.h"
#include "archive/ExtractionFiles.h"

// OtherFormat: a RAR or 7z entry's encryption (LibarchiveReader.h).
enum class ZipEncryption { None, Traditional, Aes, Strong, OtherFormat };

struct ZipEntry {
    std::string name;           // in the system's ANSI code page (EntryNames.h)
    std::string_view lostCharacters;  // why a '?' in the name stands for a character, when one may
    std::string storedName;     // the bytes of the central directory, which the local header repeats
    uint16_t flags = 0;
    uint16_t method = 0;        // for AES entries, the method of the data under the encryption
    ZipEncryption encryption = ZipEncryption::None;
    uint16_t aesVersion = 0;    // AES entries: 1 (AE-1, with its CRC) or 2 (AE-2, CRC 0)
    uint8_t aesStrength = 0;    // AES entries: 1, 2 or 3 for 128, 192 or 256-bit keys; 0 when unknown
    uint32_t dosDateTime = 0;   // DOS date in the high half, time in the low half
    uint32_t crc = 0;
    uint64_t packedSize = 0;
    uint64_t size = 0;
    uint64_t localHeaderOffset = 0;  // from the start of the file
    std::string methodName;     // RAR and 7z entries: the format's name, as their methods have no ZIP number

    bool IsFolder() const { return EndsWithSeparator(name); }
    bool HasDataDescriptor() const { return (flags & 0x0008) != 0; }
};

struct ZipDirectory {
    std::vector<ZipEntry> entries;
    std::string comment;
    uint64_t directoryStart = 0;  // where the central directory begins in the file
};

// Reads the end record and the central directory; false, with what is wrong,
// for anything that is not a whole, single-volume ZIP archive.
bool ReadZipDirectory(ArchiveSource& source, ZipDirectory& directory, std::string& problem);

// Where each entry's data lies, or why the entry must not be read: its local
// header is missing or disagrees with the central directory, or its data
// overlap another entry or the central directory (the overlap zip bomb).
struct EntryLayout {
    uint64_t dataOffset = 0;
    std::string_view problem;  // empty when the entry may be read
};
std::vector<EntryLayout> CheckEntryLayout(ArchiveSource& source, const ZipDirectory& directory);

// Info-ZIP's short name for a compression method, as its listing shows it
// (for RAR and 7z entries, the format's name).
std::string MethodName(const ZipEntry& entry);
