#pragma once
// The main window: one row per placeholder, the car choice and the commands.
#include <windows.h>

#include <string>
#include <vector>

// Start-up's window stage: closes the status notice window for good, creates the
// main window, fills its list and shows it; from then on it owns the status
// notices. The window is laid out for `dpi` pixels per inch; 0 means the screen's.
void RunWindowStage(int dpi = 0);

// The main window once the window stage has made it, until it is destroyed; else nullptr.
HWND MainWindowHandle();
// Throws what a handler of the main window failed with, if one did.
void RethrowMainWindowFailure();

// Adds each package as if it had been dropped on the main window, then those
// that were dropped or handed over by a second start while start-up ran.
void AddPackagesToMainWindow(const std::vector<std::string>& packages);

// Control identifiers of the main window (cmdClose is the window's cancel button).
enum MainControlId : int {
    kMainList = 100,  // lv
    kMainCarChoice,   // cboCar
    kMainRun,         // cmdRun
    kMainAddCar,      // cmdAddCar
    kMainApply,       // cmdApply
    kMainTitle,       // lblTitle
    kMainInfoChoice,  // lblInfo member 2
    kMainLink,        // lblInfo member 0 with lblOstrelLink in it: one link line
    kMainPicture,     // imgLeft
    kMainClose = IDCANCEL,
};
