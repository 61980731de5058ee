#pragma once
// The built-in engine behind Wiz_SingleEntryUnzip: lists or extracts a ZIP
// archive with zlib and the decoders of EntryDecoders.h, or a RAR or 7z
// archive through libarchive (LibarchiveReader.h) under the same rules,
// reporting through the callbacks record as Info-ZIP's library does. It writes
// only inside the extraction folder.
#include <cstdint>

#include "archive/AesPrimitives.h"
#include "archive/ExtractionFiles.h"
#include "archive/UnzipLibrary.h"

// An archive declaring more than this in all is refused before anything is
// written: a car package holds a few MB, and no archive may fill the disk.
constexpr uint64_t kMostDeclaredBytes = uint64_t{1} << 30;

// `aes`: the system's primitives for WinZip AES entries; nullptr refuses them.
int32_t RunSingleEntryUnzip(ExtractionFiles& files, const AesPrimitives* aes, int32_t includeCount, char** includeNames,
                            int32_t excludeCount, char** excludeNames, const UnzipOptions& options,
                            const UnzipCallbacks& callbacks);
