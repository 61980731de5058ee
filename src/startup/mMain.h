#pragma once
// Program-wide start-up state and the start-up sequence.
#include <windows.h>
#include <string>

// Set once by start-up, then only read. Each ends with a backslash.
extern std::string gGameDir;  // the game's install folder, as the registry stores it
extern std::string gCdDrive;  // root of the drive that holds the game CD
extern std::string gAppDir;   // the folder of the program's own executable

// The main window once it exists; status notices are owned by it while it is visible.
extern HWND gMainWindow;

struct StartupDecisions {
    bool reconfigure = false;  // a database file missing, or -config: regenerate and show About
    bool generate = false;     // reconfigure, or no "cardata" entry
};

// gAppDir from the folder that holds the executable: exactly one trailing backslash.
std::string AppDirFromFolder(const std::string& folder);
// The reconfigure and generate decisions for the given program folder and argument text.
StartupDecisions DecideStartup(const std::string& appDir, const std::string& arguments);

bool IsGameFolder(const std::string& folder);
// Returns once the game CD is in its drive; Cancel in the prompt ends the program at once.
void EnsureGameCd();

// The whole start-up: registry, CD, decisions, then the database stage, the window
// stage and, after a reconfiguration, the About box. exeFolder is the folder of
// the running program; arguments is the command line after the program's name.
void Main(const std::string& exeFolder, const std::string& arguments);

// Handles window events until the main window has closed; answers the exit code.
int RunMessageLoop();
