#pragma once
// The main window's car choice: a drop-down of the cars built on the selected
// placeholder's base.
#include <windows.h>

#include <string>

// Fills the drop-down with the cars whose base is `base`, each named with its
// author, sorted by the box, and selects the entry of `heldCar` when there is one.
void FillCarChoiceBox(HWND box, HFONT font, const std::string& base, int heldCar);
