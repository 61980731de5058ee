#pragma once
// The one-line status notice shown during long operations.
#include <windows.h>
#include <string>

void ShowStatus(const std::string& text);
void HideStatus();
// Start-up closes the notice window for good once the main window takes over.
void DestroyStatusWindow();
// The notice window, or nullptr when it does not exist (for tests).
HWND StatusWindowHandle();
