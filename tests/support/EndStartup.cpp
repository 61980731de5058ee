/*
 * Destroys the main window and the status notice, then removes the WM_QUIT that the closing
 * posted.
 */
#include "support/EndStartup.h"

#include <windows.h>

#include "ui/frmMain.h"
#include "ui/frmStatus.h"

void EndStartup() {
    if (MainWindowHandle()) DestroyWindow(MainWindowHandle());
    DestroyStatusWindow();
    MSG msg;
    PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}
