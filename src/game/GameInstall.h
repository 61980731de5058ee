#pragma once
// What the program knows of the game's installation and CD, and the paths of
// the car folders in each.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// Set once by start-up, then only read. Each ends with a backslash.
extern std::string gGameDir;  // the game's install folder, as the registry stores it
extern std::string gCdDrive;  // root of the drive that holds the game CD: the registry's, or the one found
extern std::string gRegistryCdDrive;  // the registry's "CD Drive", where the CD is looked for first

// True when the folder holds the game's executable.
bool IsGameFolder(const std::string& folder);
// True when the game CD is in its drive; a drive that reports an error holds
// none, and neither does the game's own folder, also when mapped as a drive.
bool GameCdPresent();
// What a search for the game CD found.
struct CdSearch {
    bool found = false;
    bool otherDrive = false;  // in a drive other than the last one used and the registry's
};
// Looks for the game CD in the registry's drive, else in any other drive,
// which then serves as gCdDrive. Asks and tells nothing.
CdSearch LocateGameCd();
// The drive roots that the last search for the CD looked at, in order.
const std::vector<std::string>& SearchedDrives();

// The root of the first drive from C: on that holds the game CD, skipping A:,
// B:, network drives, the drive of `triedRoot` and a drive whose root is the
// game's folder (gGameDir); empty when none does.
// `present` holds GetLogicalDrives' bits.
std::string FindCdInOtherDrive(const std::string& triedRoot, DWORD present,
                               const std::function<UINT(const std::string&)>& driveType,
                               const std::function<bool(const std::string&)>& holdsCd);
// A drive other than the registry's holds the CD when its root has the game's
// executable and a "Cars" folder; an empty drive holds none and shows no system dialog.
bool DriveHoldsGameCd(const std::string& root);

// The game's executable in its install folder.
std::string GameProgram();
// The game's folder of car folders (no trailing backslash).
std::string GameCarsFolder();
// A placeholder's folder in the game's installation.
std::string GameCarFolder(const std::string& folder);
// The CD's folder of stock car folders, as it is listed (no trailing backslash).
std::string CdCarsFolder();
// A stock car's folder on the CD, as its files are copied from.
std::string CdCarFolder(const std::string& folder);