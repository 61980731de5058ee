#pragma once
// The single-entry interface of Info-ZIP's unzip32.dll: its options record,
// name lists, callbacks record and version record. The program is built
// without that DLL; the built-in engine (ZipEngine) offers the same interface.
#include <cstdint>
#include <string_view>

#if defined(_WIN32)
#define UNZIP_API __stdcall
#else
#define UNZIP_API
#endif

// The fifteen flags of the options record, in the library's order.
struct UnzipFlags {
    int32_t extractOnlyNewer = 0;
    int32_t spaceToUnderscore = 0;
    int32_t promptToOverwrite = 0;
    int32_t messageLevel = 0;        // 0 prints a line per entry; higher is quieter
    int32_t toStandardOutput = 0;
    int32_t testZip = 0;
    int32_t listOnly = 0;            // the list flag: 1 lists through the message slot
    int32_t freshenOnly = 0;
    int32_t showComment = 0;
    int32_t useFolderNames = 0;
    int32_t overwriteExisting = 0;
    int32_t convertCRToCRLF = 0;
    int32_t zipInfo = 0;
    int32_t caseSensitive = 0;       // include and exclude names match letter case exactly
    int32_t privileges = 0;
};

struct UnzipOptions {
    UnzipFlags flags;
    const char* zipFile = nullptr;        // the archive path
    const char* extractFolder = nullptr;  // empty for a listing
};

constexpr int kUnzipNameSlots = 1024;
using UnzipNameList = char* [kUnzipNameSlots];

// Replace slot answers (the response starts at "no").
enum UnzipReplaceResponse : int32_t {
    kReplaceNo = 100,
    kReplaceText = 101,
    kReplaceYes = 102,
    kReplaceAll = 103,
    kReplaceNone = 104,
    kReplaceRename = 105,
};

// What the print slot carries, as with Info-ZIP: progress lines begin with a
// blank ("  inflating: car.ini") or with "Archive:"; any other line reports a
// problem (a name refused and why, a bad CRC, an unsupported method, a
// password not given, a file that could not be written).
inline bool IsProblemMessage(std::string_view text) {
    return !text.empty() && text.front() != ' ' && !text.starts_with("Archive:");
}

using UnzipPrintSlot = int32_t(UNZIP_API*)(char* text, uint32_t count);
using UnzipSoundSlot = void(UNZIP_API*)();
using UnzipReplaceSlot = int32_t(UNZIP_API*)(char* fileName, uint32_t bufferSize);
using UnzipPasswordSlot = int32_t(UNZIP_API*)(char* password, int32_t bufferSize, const char* prompt,
                                             const char* entryName);
using UnzipMessageSlot = void(UNZIP_API*)(uint32_t packedSize, uint32_t size, uint32_t factor, uint32_t month,
                                          uint32_t day, uint32_t year, uint32_t hour, uint32_t minute,
                                          char unused, const char* path, const char* method, uint32_t crc,
                                          char encryption);
using UnzipServiceSlot = int32_t(UNZIP_API*)(const char* entryName, uint32_t count);

struct UnzipCallbacks {
    UnzipPrintSlot print = nullptr;
    UnzipSoundSlot sound = nullptr;
    UnzipReplaceSlot replace = nullptr;
    UnzipPasswordSlot password = nullptr;
    UnzipMessageSlot message = nullptr;
    UnzipServiceSlot service = nullptr;
    uint8_t reserved[20] = {};
};

struct UnzipVersionEntry {
    uint8_t major, minor, patchLevel, notUsed;
};

struct UnzipVersion {
    uint32_t structLength;
    uint32_t flag;
    char betaLevel[10];
    char date[20];
    char zlibVersion[10];
    UnzipVersionEntry unzip, zipInfo, os2Dll, winDll;
};

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(UnzipOptions) == 68);
static_assert(sizeof(UnzipCallbacks) == 44);
static_assert(sizeof(UnzipVersion) == 64);
#endif

// Library statuses (Info-ZIP's values); zero alone is success.
enum UnzipStatus : int32_t {
    kUnzipOk = 0,
    kUnzipWarning = 1,      // an entry was refused or skipped
    kUnzipError = 2,        // an entry's data are damaged: bad CRC, cut short, too long
    kUnzipBadError = 3,     // the archive's structure is unsafe or damaged
    kUnzipNoZip = 9,        // the archive cannot be opened or is not a ZIP archive
    kUnzipParameter = 10,   // the call itself is wrong
    kUnzipNotFound = 11,    // an include name matched no entry
    kUnzipDisk = 50,        // writing failed, or the archive would fill the disk
    kUnzipCancelled = 80,   // the service slot asked to stop
    kUnzipUnsupported = 81, // compression method or encryption not supported
    kUnzipBadPassword = 82, // a password was refused or wrong
};

// Lists (list flag 1) or extracts the archive; answers an UnzipStatus.
int32_t UNZIP_API Wiz_SingleEntryUnzip(int32_t includeCount, char** includeNames, int32_t excludeCount,
                                       char** excludeNames, UnzipOptions* options, UnzipCallbacks* callbacks);
// Fills the version record; answers 0.
int32_t UNZIP_API UzpVersion2(UnzipVersion* version);
