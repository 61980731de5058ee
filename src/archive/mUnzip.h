#pragma once
// The binding between cUnzip and the unzip library's single-entry interface:
// it builds the library's records, runs it, and turns its callbacks into
// table entries and events of the extractor whose call is under way.
// No failure inside a callback, an event handler's included, reaches the library.
#include <cstdint>
#include <string>
#include <vector>

#include "archive/UnzipLibrary.h"

class cUnzip;

// The options record as the extractor keeps it between calls; RunUnzip hands
// the library its ANSI form and copies the flags back afterwards.
struct UnzipOptionsRecord {
    UnzipFlags flags;
    std::string zipFile;
    std::string extractFolder;
};

// The extractor whose listing or extraction is under way (the last one used).
extern cUnzip* gActiveUnzip;
// True once a password request has been refused in the current library call.
extern bool gPasswordRefused;

// Runs the library for `extractor` and answers its status. More than 1,023
// names in a list throws std::out_of_range before the library is called.
int32_t RunUnzip(cUnzip& extractor, UnzipOptionsRecord& options, int32_t includeCount,
                 const std::vector<std::string>& includeNames, int32_t excludeCount,
                 const std::vector<std::string>& excludeNames);

int32_t UNZIP_API PrintCallback(char* text, uint32_t count);
int32_t UNZIP_API ReplaceCallback(char* fileName, uint32_t bufferSize);
int32_t UNZIP_API PasswordCallback(char* password, int32_t bufferSize, const char* prompt, const char* entryName);
void UNZIP_API MessageCallback(uint32_t number, uint32_t size, uint32_t factor, uint32_t month, uint32_t day,
                               uint32_t year, uint32_t hour, uint32_t minute, char unused, const char* path,
                               const char* method, uint32_t crc, char encryption);
int32_t UNZIP_API ServiceCallback(const char* entryName, uint32_t count);

// Turns every slash into a backslash; answers one past the (1-based) position
// of the last slash turned, or 1 when there was none.
int32_t ToBackslashes(std::string& text);
// Cuts the path at its first NUL and splits it into folder and file name.
void SplitEntryName(std::string path, std::string& folder, std::string& fileName);
