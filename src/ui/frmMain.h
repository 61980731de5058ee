#pragma once
// The main window: one row per placeholder, the car choice and the commands.
#include <windows.h>

// Start-up's window stage: closes the status notice window for good, creates the
// main window, fills its list and shows it (sets gMainWindow).
void RunWindowStage();

// For the Add Car command, after a car was added: when the car drop-down is
// enabled, refills it for the list's selected row.
void RefreshCarChoices();
