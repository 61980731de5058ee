/*
 * Appends the program's own commands to the end of the main window's system menu: a separator,
 * Remove and Check, a second separator, then About.
 */
#include "ui/SystemMenu.h"

void AddSystemMenuEntries(HWND mainWindow) {
    HMENU systemMenu = GetSystemMenu(mainWindow, FALSE);
    AppendMenuA(systemMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(systemMenu, MF_STRING, kRemoveCarsCommand, "&Remove Add-on Cars...");
    AppendMenuA(systemMenu, MF_STRING, kCheckCarsCommand, "&Check Car Folders...");
    AppendMenuA(systemMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(systemMenu, MF_STRING, kAboutCommand, "&About...");
}
