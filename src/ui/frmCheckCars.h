#pragma once
// The "Check Car Folders" dialog: checks every placeholder's folder in the
// game against what Vantrell recorded, lists those that differ, and repairs
// them on request.
#include <windows.h>

// Shows the dialog modally over the owner; the check starts at once and
// closing the dialog stops it. A failure of the check (an unreadable CD, say)
// or of the dialog's own event handling comes out of here as the exception it
// was; a failed repair is reported in the dialog, which then checks again.
void ShowCheckCars(HWND owner);

// For finding the dialog and its controls from outside (tests).
constexpr char kCheckCarsClassName[] = "VantrellCheckCars";
enum CheckCarsControl : int {
    kCheckCarsSummary = 101,
    kCheckCarsList = 102,
    kCmdRepair = 103,
    kCmdCheckClose = IDCANCEL,
};
