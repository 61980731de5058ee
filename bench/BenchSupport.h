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

// The program shows its notices with its windows already up; the first window
// of a process pays for connecting to the display, which is no part of copying.
inline void WarmUpWindowSystem() {
    ShowStatus("");
    HideStatus();
}
