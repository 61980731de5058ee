#include "operations/CarFolderCheck.h"

#include <windows.h>
#include <zlib.h>

#include <cstdint>

#include "database/CarDatabase.h"
#include "database/FileOps.h"
#include "database/Journal.h"
#include "database/Listing.h"
#include "operations/CarFolderComparison.h"
#include "startup/Errors.h"
#include "startup/GameInstall.h"
#include "startup/ScopedHandles.h"
#include "startup/frmStatus.h"
#include "ui/CarFolderRebuild.h"

namespace {

constexpr DWORD kReadChunk = 1 << 20;

// The check was stopped by its caller.
struct CheckStopped {};

// A file of the game folder that could not be read, with the system's code.
struct UnreadableGameFile {
    std::string name;
    DWORD code;
};

// Names as Windows compares them: letter case does not count, in the system's code page.
std::string FoldName(const std::string& name) {
    std::string folded = name;
    if (!folded.empty()) CharUpperBuffA(folded.data(), static_cast<DWORD>(folded.size()));
    return folded;
}

std::uint64_t SizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) ThrowLastError("Could not read", path);
    return (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

// The folder's entries with their sizes; subfolders only when `selection` lists them.
std::vector<FolderFile> FilesOf(const std::string& folder, Listing selection) {
    std::vector<FolderFile> files;
    std::string base = folder + "\\";
    for (const ListedEntry& entry : ListEntries(base + "*", selection)) {
        if (entry.IsDotEntry()) continue;
        std::string path = base + entry.name;
        if (entry.IsFolder())
            files.push_back({entry.name, 0, path, true});
        else
            files.push_back({entry.name, SizeOf(path), path, false});
    }
    return files;
}

class FolderChecker {
public:
    explicit FolderChecker(const std::function<bool()>& keepGoing) : keepGoing_(keepGoing), buffer_(kReadChunk) {}

    FolderDifference Check(const PlaceholderEntry& record) {
        std::string game = GameCarFolder(record.Folder);
        FolderDifference difference;
        if (!FolderExists(game)) {
            difference.folderMissing = true;
            return difference;
        }
        std::vector<FolderFile> actual;
        try {
            // Everything a rebuild would not leave counts: hidden files and subfolders too.
            actual = FilesOf(game, Listing::Everything);
        } catch (const SystemError& failure) {
            difference.unreadable = "cannot be read: " + SystemReason(failure.Code());
            return difference;
        }
        // As a rebuild copies them: the ordinary files of each source folder.
        std::vector<FolderFile> expected =
            ExpectedFiles(FilesOf(CdCarFolder(record.Folder), Listing::Ordinary),
                          FilesOf(CarDataFolder(gCars(record.CarIndex).DataFolder), Listing::Ordinary), FoldName);
        try {
            return CompareFolderFiles(expected, actual, FoldName,
                                      [this](const FolderFile& wanted, const FolderFile& there) {
                                          std::uint32_t found = GameFileCrc(there);
                                          return found == Crc(wanted.path);
                                      });
        } catch (const UnreadableGameFile& failure) {
            difference.unreadable = "cannot read " + failure.name + ": " + SystemReason(failure.code);
            return difference;
        }
    }

    void KeepGoing() {
        if (!keepGoing_()) throw CheckStopped{};
    }

private:
    const std::function<bool()>& keepGoing_;
    std::vector<unsigned char> buffer_;

    std::uint32_t GameFileCrc(const FolderFile& file) {
        try {
            return Crc(file.path);
        } catch (const SystemError& failure) {
            throw UnreadableGameFile{file.name, failure.Code()};
        }
    }

    // Others may go on using the file meanwhile; the read changes nothing.
    std::uint32_t Crc(const std::string& path) {
        KeepGoing();
        ScopedFile file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (!file.IsValid()) ThrowLastError("Could not read", path);
        uLong crc = crc32(0L, Z_NULL, 0);
        for (;;) {
            DWORD got = 0;
            if (!ReadFile(file.get(), buffer_.data(), kReadChunk, &got, nullptr)) ThrowLastError("Could not read", path);
            if (got == 0) return static_cast<std::uint32_t>(crc);
            crc = crc32(crc, buffer_.data(), got);
            if (got == kReadChunk) KeepGoing();
        }
    }
};

// The notice goes when the check ends, however it ends.
struct CheckNotice {
    ~CheckNotice() { HideStatus(); }
};

}  // namespace

std::optional<std::vector<CarFolderFinding>> CheckCarFolders(const std::function<bool()>& keepGoing) {
    EnsureGameCd();
    CheckNotice notice;
    FolderChecker checker(keepGoing);
    std::vector<CarFolderFinding> findings;
    int count = gAppliedPlaceholders.Count();
    try {
        for (int i = 1; i <= count; ++i) {
            ShowStatus(CheckProgressText(i, count));
            checker.KeepGoing();
            FolderDifference difference = checker.Check(gAppliedPlaceholders(i));
            if (difference.Any()) findings.push_back({i, DescribeDifference(difference)});
        }
    } catch (const CheckStopped&) {
        return std::nullopt;
    }
    return findings;
}

void RepairCarFolders(const std::vector<int>& placeholders) {
    for (int i : placeholders) {
        EnsureGameCd();
        RebuildCarFolder(i, gAppliedPlaceholders(i).CarIndex);
    }
    ClearJournal(gAppDir);
}
