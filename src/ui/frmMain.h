#pragma once
// The main window: one row per placeholder, the car choice and the commands.
#include <windows.h>

// Start-up's window stage: closes the status notice window for good, creates the
// main window, fills its list and shows it (sets gMainWindow). The window is
// laid out for `dpi` pixels per inch; 0 means the screen's.
void RunWindowStage(int dpi = 0);

// For the Add Car command, after a car was added: when the car drop-down is
// enabled, refills it for the list's selected row.
void RefreshCarChoices();

// Control identifiers of the main window (cmdClose is the window's cancel button).
enum MainControlId : int {
    kMainList = 100,  // lv
    kMainCarChoice,   // cboCar
    kMainRun,         // cmdRun
    kMainAddCar,      // cmdAddCar
    kMainApply,       // cmdApply
    kMainTitle,       // lblTitle
    kMainInfo,        // lblInfo member 0
    kMainInfoChoice,  // lblInfo member 2
    kMainLink,        // lblOstrelLink
    kMainPicture,     // imgLeft
    kMainClose = IDCANCEL,
};
