#pragma once
// What a user does and sees with the pointer: clicks go to the window under
// it, and what counts is what the screen shows.
#include <windows.h>

// A click as the user gives it, at the centre of the dialog's control, to the
// window under the pointer. The dialog goes on top first: other test programs
// share the display.
void ClickButton(HWND dialog, int id);

// What the pointer finds at a point of a window's client area: the window a
// mouse message there goes to (WindowFromPoint, which asks WM_NCHITTEST).
HWND FoundAt(HWND window, POINT point);
// The shape the pointer takes at that point: what the window it finds sets
// in answer to WM_SETCURSOR with its own hit-test code.
HCURSOR PointerShapeAt(HWND window, POINT point);
// A pointer move at that point, sent to the window the pointer finds there.
void MovePointerTo(HWND window, POINT point);

// The number of pixels inside `box` (client coordinates of `window`) that the
// screen shows in another colour than `background`: the ink of what is drawn there.
int InkPixels(HWND window, const RECT& box, COLORREF background);
