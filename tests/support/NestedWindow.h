#pragma once
// A nested modal window as a message box is one: owned by `owner`, which is
// disabled while it is up; it takes the activation, handles its events for a
// moment (its own events only, so no test step runs inside it) and goes,
// and the owner becomes active again.
#include <windows.h>

void ShowNestedModalWindow(HWND owner);
