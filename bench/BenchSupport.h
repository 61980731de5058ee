#pragma once
#include <windows.h>

#include "startup/frmStatus.h"

// Seconds from the performance counter, for timing inside the benchmark programs.
inline double Now() {
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The program shows its notices with its windows already up and their text
// drawn; the first window and the first text of a process pay for connecting to
// the display and loading the font, which is no part of copying.
inline void WarmUpWindowSystem() {
    ShowStatus("Copying file body.geo for 'f50'...");
    HideStatus();
}
