#pragma once
// The one-line status notice shown during long operations.
#include <windows.h>
#include <string>

#include "ui/Notices.h"

// The notice board the program installs: this window shows the notices.
NoticeBoard& StatusNoticeBoard();
// The window that owns the notices while it is visible (the main window once it
// exists); nullptr for none. Until it is set, notices have no owner.
// While that owner is visible it owns the notices and the questions asked in
// the middle of a long operation (NoticeOwner).
void SetStatusOwner(HWND owner);
// The notice window is laid out for `dpi` pixels per inch from its next
// creation on; 0, the start, means the screen's.
void SetStatusDpi(int dpi);
// Start-up closes the notice window for good once the main window takes over.
void DestroyStatusWindow();
// The notice window, or nullptr when it does not exist (for tests).
HWND StatusWindowHandle();
