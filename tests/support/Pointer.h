#pragma once
// What a user does and sees with the pointer: clicks go to the window under
// it, and what counts is what the screen shows.
#include <windows.h>

// A click as the user gives it, at the centre of the dialog's control, to the
// window under the pointer. The dialog goes on top first: other test programs
// share the display.
void ClickButton(HWND dialog, int id);

// The number of pixels inside `box` (client coordinates of `window`) that the
// screen shows in another colour than `background`: the ink of what is drawn there.
int InkPixels(HWND window, const RECT& box, COLORREF background);
