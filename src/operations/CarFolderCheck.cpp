#include "operations/CarFolderCheck.h"

#include <windows.h>

#include <cstring>

#include "database/CarDatabase.h"
#include "database/DataFolder.h"
#include "game/GameInstall.h"
#include "operations/CarFolderComparison.h"
#include "operations/CarFolderRebuild.h"
#include "operations/Journal.h"
#include "operations/Recovery.h"
#include "operations/StockCopies.h"
#include "platform/Errors.h"
#include "platform/FileOps.h"
#include "platform/Listing.h"
#include "platform/Notices.h"
#include "platform/ScopedHandles.h"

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

// The folder's entries with their sizes; subfolders only when `selection` lists them.
std::vector<FolderFile> FilesOf(const std::string& folder, Listing selection) {
    std::vector<FolderFile> files;
    std::string base = folder + "\\";
    for (const ListedEntry& entry : ListEntries(base + "*", selection)) {
        if (entry.IsDotEntry()) continue;
        files.push_back({entry.name, entry.IsFolder() ? 0 : entry.size, base + entry.name, entry.IsFolder()});
    }
    return files;
}

class FolderChecker {
public:
    explicit FolderChecker(const std::function<bool()>& keepGoing)
        : keepGoing_(keepGoing), there_(kReadChunk), wanted_(kReadChunk) {}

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
            ExpectedFiles(FilesOf(KeptCarFolder(record.Folder), Listing::Ordinary),
                          FilesOf(CarDataFolder(gCars(record.CarIndex).DataFolder), Listing::Ordinary), FoldName);
        return Compare(expected, actual);
    }

    // The kept copy against the CD's folder, file by file, as a rebuild would copy them.
    FolderDifference CheckKeptCopy(const std::string& placeholder) {
        std::vector<FolderFile> actual;
        try {
            actual = FilesOf(KeptCarFolder(placeholder), Listing::Everything);
        } catch (const SystemError& failure) {
            FolderDifference difference;
            difference.unreadable = "cannot be read: " + SystemReason(failure.Code());
            return difference;
        }
        return Compare(ExpectedFiles(FilesOf(CdCarFolder(placeholder), Listing::Ordinary), {}, FoldName), actual);
    }

    void KeepGoing() {
        if (!keepGoing_()) throw CheckStopped{};
    }

private:
    const std::function<bool()>& keepGoing_;

    FolderDifference Compare(const std::vector<FolderFile>& expected, const std::vector<FolderFile>& actual) {
        try {
            return CompareFolderFiles(expected, actual, FoldName,
                                      [this](const FolderFile& wanted, const FolderFile& there) {
                                          return SameBytes(wanted, there);
                                      });
        } catch (const UnreadableGameFile& failure) {
            FolderDifference difference;
            difference.unreadable = "cannot read " + failure.name + ": " + SystemReason(failure.code);
            return difference;
        }
    }
    std::vector<char> there_, wanted_;

    // Read side by side a chunk at a time, up to the first difference: each
    // file is read once at most, and a file that differs early costs little.
    bool SameBytes(const FolderFile& wanted, const FolderFile& there) {
        KeepGoing();
        ScopedFile found = OpenToRead(there.path);
        if (!found.IsValid()) throw UnreadableGameFile{there.name, GetLastError()};
        ScopedFile source = OpenToRead(wanted.path);
        if (!source.IsValid()) ThrowLastError("Could not read", wanted.path);
        for (;;) {
            DWORD foundBytes = 0, sourceBytes = 0;
            if (!ReadFile(found.get(), there_.data(), kReadChunk, &foundBytes, nullptr))
                throw UnreadableGameFile{there.name, GetLastError()};
            if (!ReadFile(source.get(), wanted_.data(), kReadChunk, &sourceBytes, nullptr))
                ThrowLastError("Could not read", wanted.path);
            if (foundBytes != sourceBytes || std::memcmp(there_.data(), wanted_.data(), foundBytes) != 0) return false;
            if (foundBytes == 0) return true;
            KeepGoing();
        }
    }

    // Others may go on using the file meanwhile; the read changes nothing.
    static ScopedFile OpenToRead(const std::string& path) {
        return ScopedFile(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    }
};

// The notice goes when the check ends, however it ends.
struct CheckNotice {
    ~CheckNotice() { HideStatus(); }
};

}  // namespace

std::optional<std::vector<CarFolderFinding>> CheckCarFolders(const std::function<bool()>& keepGoing) {
    KeepStockCopies();
    bool cdFound = FindGameCd();
    CheckNotice notice;
    FolderChecker checker(keepGoing);
    std::vector<CarFolderFinding> findings;
    int count = gAppliedPlaceholders.Count();
    try {
        for (int i = 1; i <= count; ++i) {
            ShowStatus(CheckProgressText(i, count));
            checker.KeepGoing();
            FolderDifference game = checker.Check(gAppliedPlaceholders(i));
            FolderDifference kept = cdFound ? checker.CheckKeptCopy(gAppliedPlaceholders(i).Folder) : FolderDifference{};
            if (game.Any() || kept.Any()) findings.push_back({i, DescribeFinding(game, kept), kept.Any()});
        }
    } catch (const CheckStopped&) {
        return std::nullopt;
    }
    return findings;
}

void RepairCarFolders(const std::vector<CarFolderFinding>& findings) {
    FinishInterruptedWork();
    for (const CarFolderFinding& finding : findings) {
        int i = finding.placeholder;
        if (finding.keptCopyDiffers) {
            if (!GameCdPresent()) EnsureGameCd();
            RefreshKeptCopy(gAppliedPlaceholders(i).Folder);
        }
        RebuildCarFolder(i, gAppliedPlaceholders(i).CarIndex);
    }
    ClearJournal(gAppDir);
}
