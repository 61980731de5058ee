#pragma once
// What the program reads from an add-on package before installing it: the
// info block in the ZIP archive comment, found through the end record in the
// file's last bytes. No window code here, so it builds and fuzzes natively.
#include <cstddef>
#include <string>
#include <string_view>

enum class PackageOutcome {
    Corrupt,  // no end record in the file's last bytes
    NoInfo,   // an end record, but no usable info block
    Info,     // car name, author and base below
};

struct PackageInfo {
    PackageOutcome outcome = PackageOutcome::Corrupt;
    std::string carName;
    std::string author;
    std::string base;
};

// The end record must lie within this many bytes of the file's end.
constexpr std::size_t kPackageTailSize = 1024;

// The outcome for a file whose last bytes (at most kPackageTailSize of them,
// fewer only when the file is shorter) are `tail`. Any bytes are safe.
PackageInfo ParsePackageTail(std::string_view tail);

// The info block in an archive comment: NoInfo or Info.
PackageInfo ParsePackageComment(std::string_view comment);

// True when the version text of a tag line reads as 1: a decimal number read
// from its start with blanks ignored, rounded half to even.
bool VersionReadsAsOne(std::string_view version);

// Reads the last bytes of the package file and parses them (a RAR or 7z
// archive, known by its first bytes, is NoInfo); the file is closed again on
// return. `path` is UTF-8. Throws PackageFailure naming the file when it cannot be read.
// (Windows build only.)
PackageInfo ReadPackageInfo(const std::string& path);
