/*
 * Changes list views through their window styles and list-view messages, and hands the shell's
 * open on to the host object that TheHost() returns.
 */
#include "ui/mExternal.h"

#include <commctrl.h>

#include "platform/Host.h"

void FlattenColumnHeaders(HWND list) {
    auto header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    LONG style = GetWindowLongA(header, GWL_STYLE) ^ HDS_BUTTONS;
    if (style == 0) return;
    SetWindowLongA(header, GWL_STYLE, style);
    // SWP_FRAMECHANGED makes the list take up the changed header style; its size, place and Z
    // order stay.
    SetWindowPos(list, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

void EnableFullRowSelect(HWND list) {
    auto style = static_cast<DWORD>(SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    if (style & LVS_EX_FULLROWSELECT) return;
    // The wParam mask limits the change to full-row select, so other extended styles stay as they
    // were.
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
}

void ShellOpen(const std::string& target, const std::string& workingFolder) {
    TheHost().ShellOpen(target, workingFolder);
}
