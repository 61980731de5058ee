#pragma once
// RAR (4 and 5) and 7z archives, read through libarchive for the ZIP engine:
// their entries in the ZIP engine's own form, so that the engine applies the
// same rules to them (names, selection, sizes, replacing, notices), and the
// data of each entry in turn.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "archive/EntryDecoders.h"
#include "archive/ExtractionFiles.h"
#include "archive/ZipArchive.h"

// True when the bytes at the file's start are a RAR or 7z signature.
bool IsLibarchiveSignature(std::string_view head);
// The longest signature: how many bytes IsLibarchiveSignature looks at.
constexpr size_t kLibarchiveSignatureSize = 8;

class LibarchiveReader {
public:
    explicit LibarchiveReader(ArchiveSource& source);
    ~LibarchiveReader();
    LibarchiveReader(const LibarchiveReader&) = delete;
    LibarchiveReader& operator=(const LibarchiveReader&) = delete;

    // Reads every entry's header. Entries the engine must not write (links,
    // devices) get their reason in `refusals`, in the same order, else an empty
    // text. False, with what is wrong, when the archive cannot be read.
    bool ReadDirectory(ZipDirectory& directory, std::vector<std::string_view>& refusals, std::string& problem);
    // Unpacks entry `index` (from ReadDirectory's order). Entries are read in
    // turn, so an index lower than the last one's starts the archive afresh.
    Unpacked Unpack(size_t index, const UnpackedTaker& take);
    // What libarchive said when ReadDirectory or Unpack last failed.
    const std::string& Reason() const { return reason_; }

    struct Pass;

private:
    bool Start(std::string& problem);

    ArchiveSource& source_;
    std::unique_ptr<Pass> pass_;
    size_t next_ = 0;  // the index of the entry whose header the pass reads next
    std::string reason_;
};
