#pragma once
// A label that works as a link for the keyboard too: Tab reaches it, it shows
// a focus rectangle while it has the focus, and Enter or Space on it sends its
// window the same WM_COMMAND (STN_CLICKED) that a click on a notifying label sends.
#include <windows.h>

void MakeKeyboardLink(HWND label);
