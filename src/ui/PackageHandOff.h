#pragma once
// How a second start of the program finds the main window of the copy
// already running from the same program folder, to hand it its packages
// (ui/PackageList.h): by a property that names its program folder.
#include <windows.h>

#include <string>

// The same for every spelling of one folder (case, short names, a trailing
// backslash); never 0.
std::string ProgramFolderKey(const std::string& folder);

// Makes the main window findable by a second start from `programFolder` and
// lets a copy without administrator rights hand it packages and drop files on
// it when this one has them.
void ListenForPackages(HWND mainWindow, const std::string& programFolder);
// Before the window goes: its property is removed.
void StopListeningForPackages(HWND mainWindow, const std::string& programFolder);
// The main window of the copy running from `programFolder`; nullptr when none is up.
HWND FindListeningWindow(const std::string& programFolder);
