#pragma once
// The Add Car command: installs one add-on car package into a new car store
// folder and adds it to the car list in one step. The click of the main window's
// "A&dd Car" button runs it.
#include <windows.h>

#include <string>
#include <vector>

// Every notice goes to the status window; every failure ends in one message
// box over mainWindow, and a car that is not added leaves nothing behind.
// True when a car was added to the car list (and so to gCars).
bool AddCar(HWND mainWindow);
// What Add Car does once the user has picked a package in its file dialog, for
// each of `packages` in turn (dropped on the main window, named on the command
// line, handed over by a second start). Every refusal, the given ones of paths
// that never got this far first, is named in one box at the end, so a long
// list asks for one answer. True when a car was added.
bool AddPackages(HWND mainWindow, const std::vector<std::string>& packages, std::vector<std::string> refusals);
