#pragma once
// Start-up's stages between finding the game and making the main window: the
// decisions, the database (generated when they ask for it, then loaded), the
// kept copy of the stock cars, and the recovery of a change cut short. The
// program and the crash tests start through the same code.
#include <string>

struct StartupDecisions {
    bool reconfigure = false;  // a database file missing, or -config: regenerate and show About
    bool generate = false;     // reconfigure, or no "cardata" entry
};

// The reconfigure and generate decisions for the given program folder and the -config switch.
StartupDecisions DecideStartup(const std::string& appDir, bool configSwitch);

// Redoes a database change cut short, generates the database when `generate`
// (from the CD, else the kept copy, else, when the player agrees, the game's
// own car folders, else the CD after its prompt), loads it, makes the kept
// copies that are missing, and finishes the change a kill cut short. What it
// asks and tells goes through the front (operations/Front.h).
void PrepareCarData(bool generate);
