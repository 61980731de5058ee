#pragma once
// The "Remove Add-on Cars" dialog: lists the add-on cars and removes the one
// the user picks, with its car store folder.
#include <windows.h>

// Shows the dialog modally over the owner until it is closed. True when at
// least one car was removed, so the tables gCars, gPlaceholders and
// gAppliedPlaceholders have new car numbers. A failure of the dialog's own
// event handling comes out of here as the exception it was.
bool ShowRemoveCars(HWND owner);

// For finding the dialog and its controls from outside (tests).
constexpr char kRemoveCarsClassName[] = "VantrellRemoveCars";
enum RemoveCarsControl : int { kRemoveCarsList = 101, kCmdRemove = 102, kCmdRemoveClose = IDCANCEL };
