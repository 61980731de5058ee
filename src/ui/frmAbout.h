#pragma once
#include <windows.h>

// Shows the About box modally, owned by `owner`; returns once it has closed.
// A failure inside the box's own event handling comes out of here as the
// exception it was, after the box has closed. The box is laid out for `dpi`
// pixels per inch; 0 means the screen's.
void ShowAboutBox(HWND owner, int dpi = 0);

// Control identifiers of the About box's labels.
constexpr int kAboutName = 100;     // lblInfo member 1 with lblName in it: one link line
constexpr int kAboutVersion = 101;  // lblVersion
constexpr int kAboutInfo = 110;     // lblInfo member n has the identifier kAboutInfo + n
