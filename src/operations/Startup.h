#pragma once
// Start-up's stages between finding the game and making the main window: the
// decisions, the database (generated when they ask for it, then loaded), the
// kept copy of the stock cars, and the recovery of a change cut short. The
// program and the crash tests start through the same code.
#include <exception>
#include <functional>
#include <string>

struct StartupDecisions {
    bool reconfigure = false;  // a database file missing, or -config: regenerate and show About
    bool generate = false;     // reconfigure, or no "cardata" entry
};

// The reconfigure and generate decisions for the given program folder and the -config switch.
StartupDecisions DecideStartup(const std::string& appDir, bool configSwitch);

// What start-up asks and tells the player on its way; the wording is the caller's.
struct StartupFront {
    // No CD was found (SearchedDrives tells where it was looked for), and
    // neither a database nor a kept copy exists: true to take the stock cars
    // from the game's own car folders instead.
    std::function<bool()> takeGameFolders;
    // The kept copy could not be made or tidied now; the start goes on, and a
    // rebuild makes the copy it needs or says why not.
    std::function<void(const std::exception& failure)> keptCopyFailed;
};

// Redoes a database change cut short, generates the database when `generate`
// (from the CD, else the kept copy, else, when the player agrees, the game's
// own car folders, else the CD after its prompt), loads it, makes the kept
// copies that are missing, and finishes the change a kill cut short.
void PrepareCarData(bool generate, const StartupFront& front);
