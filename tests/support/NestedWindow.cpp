/*
 * Acts like a message box: it disables the owner's root window if that window was enabled, shows
 * an owned popup that takes activation, and dispatches only the popup's own messages for about 100
 * ms. It then enables the owner again before destroying the popup.
 */
#include "support/NestedWindow.h"

#include "platform/Host.h"

void ShowNestedModalWindow(HWND owner) {
    HWND top = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
    bool wasEnabled = top && IsWindowEnabled(top);
    if (wasEnabled) EnableWindow(top, FALSE);
    HWND nested = CreateWindowExA(WS_EX_DLGMODALFRAME, "STATIC", "Nested", WS_POPUP | WS_CAPTION | WS_VISIBLE, 150,
                                  150, 200, 100, top, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetActiveWindow(nested);
    SetFocus(nested);
    ULONGLONG start = GetTickCount64();
    MSG msg;
    while (GetTickCount64() - start < 100)
        while (PeekMessageA(&msg, nested, 0, 0, PM_REMOVE)) DispatchEvent(msg);
    // As a message box ends: the owner takes input again before the box goes.
    if (wasEnabled) EnableWindow(top, TRUE);
    DestroyWindow(nested);
}
