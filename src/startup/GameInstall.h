#pragma once
// What the program knows of the game's installation and CD and of its own
// folder, and the paths of the car folders in each.
#include <string>

// Set once by start-up, then only read. Each ends with a backslash.
extern std::string gGameDir;  // the game's install folder, as the registry stores it
extern std::string gCdDrive;  // root of the drive that holds the game CD
extern std::string gAppDir;   // the folder of the program's own executable

// True when the folder holds the game's executable.
bool IsGameFolder(const std::string& folder);
// True when the game CD is in its drive; a drive that reports an error holds none.
bool GameCdPresent();
// Returns once the game CD is in its drive; Cancel in the prompt ends the program at once.
void EnsureGameCd();

// The game's executable in its install folder.
std::string GameProgram();
// A placeholder's folder in the game's installation.
std::string GameCarFolder(const std::string& folder);
// The CD's folder of stock car folders, as it is listed (no trailing backslash).
std::string CdCarsFolder();
// A stock car's folder on the CD, as its files are copied from.
std::string CdCarFolder(const std::string& folder);
// The program's car store (no trailing backslash), and one car's folder in it.
std::string CarStoreFolder();
std::string CarDataFolder(const std::string& dataFolder);
