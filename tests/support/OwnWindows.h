#pragma once
// Test programs run side by side on one display: each finds only its own windows.
#include <windows.h>

// The first top-level window of the calling thread with this caption, or nullptr.
HWND OwnWindowWithCaption(const char* caption);
