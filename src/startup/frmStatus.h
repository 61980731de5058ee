#pragma once
// The one-line status notice shown during long operations.
#include <windows.h>
#include <string>

void ShowStatus(const std::string& text);
void HideStatus();
// Hides the notice once window events next run (a question box's too), unless
// a ShowStatus comes first: a notice that the next step replaces at once (the
// next folder's files, the next car) stays up instead of being hidden and
// shown again, which costs the display far more than a new text.
void HideStatusWhenIdle();
// The window that owns the notices while it is visible (the main window once it
// exists); nullptr for none. Until it is set, notices have no owner.
void SetStatusOwner(HWND owner);
// That owner while it is visible, else nullptr: it owns the notices and the
// questions asked in the middle of a long operation.
HWND NoticeOwner();
// The notice window is laid out for `dpi` pixels per inch from its next
// creation on; 0, the start, means the screen's.
void SetStatusDpi(int dpi);
// Start-up closes the notice window for good once the main window takes over.
void DestroyStatusWindow();
// The notice window, or nullptr when it does not exist (for tests).
HWND StatusWindowHandle();
