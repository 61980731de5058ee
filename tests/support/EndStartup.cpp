#include "support/EndStartup.h"

#include <windows.h>

#include "startup/frmStatus.h"
#include "ui/frmMain.h"

void EndStartup() {
    if (MainWindowHandle()) DestroyWindow(MainWindowHandle());
    DestroyStatusWindow();
    MSG msg;
    PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}
