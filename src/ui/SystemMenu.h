#pragma once
// The main window's own entries in its system menu.
#include <windows.h>

constexpr UINT kAboutCommand = 1000;
constexpr UINT kRemoveCarsCommand = 1010;
constexpr UINT kCheckCarsCommand = 1020;

// At the end of the system menu: a separator, "&Remove Add-on Cars..."
// (1010), "&Check Car Folders..." (1020), a separator and "&About..." (1000).
// The window's procedure sees them as WM_SYSCOMMAND.
void AddSystemMenuEntries(HWND mainWindow);
