#pragma once
// The Add Car command: installs one add-on car package into a new car store
// folder and adds it to the car list in one step. The click of the main window's
// "A&dd Car" button runs it.
#include <windows.h>

#include <string>

// Every notice goes to the status window; every failure ends in one message
// box over mainWindow, and a car that is not added leaves nothing behind.
// True when a car was added to the car list (and so to gCars).
bool AddCar(HWND mainWindow);
// What Add Car does once the user has picked `package` in its file dialog: a
// package dropped on the main window or named on the command line.
bool AddPackage(HWND mainWindow, const std::string& package);
