#pragma once
#include <windows.h>

// Shows the About box modally, owned by `owner`; returns once it has closed.
void ShowAboutBox(HWND owner);
