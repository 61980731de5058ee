#include "operations/CarFolderCheck.h"

#include <windows.h>

#include <cstring>
#include <optional>

#include "database/CarDatabase.h"
#include "database/DataFolder.h"
#include "database/HeldStore.h"
#include "game/GameInstall.h"
#include "operations/CarFolderComparison.h"
#include "operations/CarFolderRebuild.h"
#include "operations/Front.h"
#include "operations/GameCd.h"
#include "operations/Journal.h"
#include "operations/Recovery.h"
#include "operations/StockCopies.h"
#include "platform/Errors.h"
#include "platform/FileOps.h"
#include "platform/HeldFolder.h"
#include "platform/Listing.h"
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

// The same, listed through the held folder `source` of the checker's own
// (the kept copy's and the store's), whose files are then read through it.
std::vector<FolderFile> FilesOf(const std::optional<HeldFolder>& folder, int source, Listing selection) {
    std::vector<FolderFile> files;
    if (!folder) return files;
    for (const ListedEntry& entry : folder->List(selection)) {
        if (entry.IsDotEntry()) continue;
        files.push_back(
            {entry.name, entry.IsFolder() ? 0 : entry.size, folder->Path() + entry.name, entry.IsFolder(), source});
    }
    return files;
}

// The folder `name` of `parent`, held; none when it is missing, as a store
// folder whose car was removed by hand is: its files are then all extra.
std::optional<HeldFolder> HoldIfThere(const HeldFolder& parent, const std::string& name) {
    try {
        return HoldStoreFolder(parent, name);
    } catch (const SystemError& failure) {
        if (failure.Code() == ERROR_FILE_NOT_FOUND || failure.Code() == ERROR_PATH_NOT_FOUND) return std::nullopt;
        throw;
    }
}

// Which of the checker's held folders a listed file comes from.
enum Source : int { kKeptCar, kStoreCar };

class FolderChecker {
public:
    explicit FolderChecker(const std::function<bool()>& keepGoing)
        : keepGoing_(keepGoing), held_(HoldCarStoreAndKeptCopy()), there_(kReadChunk), wanted_(kReadChunk) {}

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
            difference.unreadable = Unreadable{{}, SystemReason(failure.Code())};
            return difference;
        }
        // As a rebuild copies them: the ordinary files of each source folder.
        Hold(record.Folder, gCars(record.CarIndex).DataFolder);
        std::vector<FolderFile> expected =
            ExpectedFiles(FilesOf(sources_[kKeptCar], kKeptCar, Listing::Ordinary),
                          FilesOf(sources_[kStoreCar], kStoreCar, Listing::Ordinary), FoldName);
        return Compare(expected, actual);
    }

    // The kept copy against the CD's folder, file by file, as a rebuild would copy them.
    FolderDifference CheckKeptCopy(const std::string& placeholder) {
        std::vector<FolderFile> actual;
        try {
            Hold(placeholder);
            actual = FilesOf(sources_[kKeptCar], kKeptCar, Listing::Everything);
        } catch (const SystemError& failure) {
            FolderDifference difference;
            difference.unreadable = Unreadable{{}, SystemReason(failure.Code())};
            return difference;
        }
        return Compare(ExpectedFiles(FilesOf(CdCarFolder(placeholder), Listing::Ordinary), {}, FoldName), actual);
    }

    void KeepGoing() {
        if (!keepGoing_()) throw CheckStopped{};
    }

private:
    const std::function<bool()>& keepGoing_;
    // Held for the whole check, so that no other program can swap either
    // for a link meanwhile; their folders are held while one is compared.
    HeldStores held_;
    std::optional<HeldFolder> sources_[2];

    // The placeholder's kept copy and, when given, the car's store folder;
    // the last ones go first, so that none stays held longer than its compare.
    void Hold(const std::string& placeholder, const std::optional<std::string>& dataFolder = std::nullopt) {
        sources_[kKeptCar].reset();
        sources_[kStoreCar].reset();
        sources_[kKeptCar] = HoldIfThere(held_.kept, placeholder);
        if (dataFolder) sources_[kStoreCar] = HoldIfThere(held_.store, *dataFolder);
    }

    FolderDifference Compare(const std::vector<FolderFile>& expected, const std::vector<FolderFile>& actual) {
        try {
            return CompareFolderFiles(expected, actual, FoldName,
                                      [this](const FolderFile& wanted, const FolderFile& there) {
                                          return SameBytes(wanted, there);
                                      });
        } catch (const UnreadableGameFile& failure) {
            FolderDifference difference;
            difference.unreadable = Unreadable{failure.name, SystemReason(failure.code)};
            return difference;
        }
    }
    std::vector<char> there_, wanted_;

    // Read side by side a chunk at a time, up to the first difference: each
    // file is read once at most, and a file that differs early costs little.
    bool SameBytes(const FolderFile& wanted, const FolderFile& there) {
        KeepGoing();
        ScopedFile found = OpenFound(there);
        ScopedFile source = Open(wanted);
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

    // A file of Vantrell's own folders through the folder held for it, never
    // through a link; one of the game's or the CD's by its path.
    ScopedFile Open(const FolderFile& file) const {
        if (file.source == FolderFile::kByPath) return OpenToRead(file.path);
        return OpenSourceFile(*sources_[file.source], file.name, "read").file;
    }

    // A file of the folder being checked that cannot be read is a finding, not the check's end.
    ScopedFile OpenFound(const FolderFile& there) const {
        try {
            ScopedFile found = Open(there);
            if (found.IsValid()) return found;
        } catch (const SystemError& failure) {
            throw UnreadableGameFile{there.name, failure.Code()};
        }
        throw UnreadableGameFile{there.name, GetLastError()};
    }

    // Others may go on using the file meanwhile; the read changes nothing.
    static ScopedFile OpenToRead(const std::string& path) {
        return ScopedFile(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    }
};

// The notice goes when the check ends, however it ends.
struct CheckNotice {
    ~CheckNotice() { TheFront().Hide(); }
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
            ShowProgress({Progress::Step::CheckingCarFolder, {}, {}, i, count});
            checker.KeepGoing();
            FolderDifference game = checker.Check(gAppliedPlaceholders(i));
            FolderDifference kept = cdFound ? checker.CheckKeptCopy(gAppliedPlaceholders(i).Folder) : FolderDifference{};
            if (game.Any() || kept.Any()) findings.push_back({i, game, kept});
        }
    } catch (const CheckStopped&) {
        return std::nullopt;
    }
    return findings;
}

void RepairCarFolders(const std::vector<CarFolderFinding>& findings) {
    FinishInterruptedWork();
    RebuildFolders held;
    for (const CarFolderFinding& finding : findings) {
        int i = finding.placeholder;
        if (finding.keptCopy.Any()) {
            if (!GameCdPresent()) EnsureGameCd();
            RefreshKeptCopy(gAppliedPlaceholders(i).Folder);
        }
        RebuildCarFolder(i, gAppliedPlaceholders(i).CarIndex, held);
    }
    ClearJournal(gAppDir);
}
