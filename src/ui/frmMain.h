#pragma once
// The main window: one row per placeholder, the car choice and the commands.

// Start-up's window stage: closes the status notice window for good, creates the
// main window, fills its list and shows it (sets gMainWindow).
void RunWindowStage();
