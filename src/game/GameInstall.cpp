#include "game/GameInstall.h"

#include <windows.h>

#include <vector>

#include "platform/Host.h"
#include "platform/Listing.h"

std::string gGameDir;
std::string gCdDrive;
std::string gRegistryCdDrive;

namespace {

constexpr char kGameProgram[] = "NFSHP2.exe";

}  // namespace

bool IsGameFolder(const std::string& folder) { return OrdinaryFileExists(folder + kGameProgram); }

namespace {

// A game installed at a drive's root has the CD's files there too; taking it
// for the CD would make the installed (maybe add-on) files the stock ones.
bool IsGameRoot(const std::string& root) {
    auto folderForm = [](std::string path) {
        if (path.empty() || path.back() != '\\') path += '\\';
        CharUpperBuffA(path.data(), static_cast<DWORD>(path.size()));
        return path;
    };
    return !gGameDir.empty() && folderForm(root) == folderForm(gGameDir);
}

// The game's folder mapped or substituted as a drive holds the game's own
// (maybe add-on) car folders, not the CD's.
bool IsGameFolderAsDrive(const std::string& root) { return SameFolder(root + "Cars", GameCarsFolder()); }

bool HoldsGameProgram(const std::string& root) {
    if (IsGameRoot(root)) return false;
    try {
        return IsGameFolder(root) && !IsGameFolderAsDrive(root);
    } catch (...) {
        // A drive that reports an error counts as holding no CD.
        return false;
    }
}

bool HasCarsFolder(const std::string& root) {
    for (const ListedEntry& entry : ListEntries(root + "Cars", Listing::WithFolders))
        if (entry.IsFolder()) return true;
    return false;
}

// The drive becomes gCdDrive; true when it is another than the last one and
// than the registry's, which the player is told.
bool UseCdDrive(const std::string& root) {
    if (root == gCdDrive) return false;
    gCdDrive = root;
    return root != gRegistryCdDrive;
}

std::vector<std::string> gSearchedDrives;

}  // namespace

bool GameCdPresent() { return HoldsGameProgram(gCdDrive); }

// The registry's drive first, as players who keep the CD there expect; then the others.
CdSearch LocateGameCd() {
    gSearchedDrives.clear();
    if (!gRegistryCdDrive.empty()) gSearchedDrives.push_back(gRegistryCdDrive);
    if (HoldsGameProgram(gRegistryCdDrive)) return {true, UseCdDrive(gRegistryCdDrive)};
    std::string found = FindCdInOtherDrive(
        gRegistryCdDrive, TheHost().LogicalDrives(), [](const std::string& root) { return TheHost().DriveType(root); },
        [](const std::string& root) {
            gSearchedDrives.push_back(root);
            return DriveHoldsGameCd(root);
        });
    if (found.empty()) return {};
    return {true, UseCdDrive(found)};
}

const std::vector<std::string>& SearchedDrives() { return gSearchedDrives; }

std::string FindCdInOtherDrive(const std::string& triedRoot, DWORD present,
                               const std::function<UINT(const std::string&)>& driveType,
                               const std::function<bool(const std::string&)>& holdsCd) {
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        if (!(present & (DWORD{1} << (letter - 'A')))) continue;
        if (!triedRoot.empty() && (triedRoot[0] == letter || triedRoot[0] == letter - 'A' + 'a')) continue;
        std::string root = std::string(1, letter) + ":\\";
        if (IsGameRoot(root)) continue;
        UINT type = driveType(root);
        if (type == DRIVE_REMOTE || type == DRIVE_NO_ROOT_DIR) continue;
        if (holdsCd(root)) return root;
    }
    return {};
}

bool DriveHoldsGameCd(const std::string& root) {
    UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    bool holds = false;
    try {
        holds = IsGameFolder(root) && HasCarsFolder(root) && !IsGameFolderAsDrive(root);
    } catch (...) {
        // A drive that is not ready holds no CD.
    }
    SetErrorMode(previous);
    return holds;
}

std::string GameProgram() { return gGameDir + kGameProgram; }

// The game's folder is spelled "cars"; the CD's is listed as "Cars" and copied from as "cars".
std::string GameCarFolder(const std::string& folder) { return GameCarsFolder() + "\\" + folder; }

std::string GameCarsFolder() { return gGameDir + "cars"; }

std::string CdCarsFolder() { return gCdDrive + "Cars"; }

std::string CdCarFolder(const std::string& folder) { return gCdDrive + "cars\\" + folder; }
