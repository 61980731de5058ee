/*
 * Subclasses a label so that Tab stops at it, Enter or Space sends its parent the STN_CLICKED
 * command a click would, and a focus rectangle is drawn over its text while it has the focus. No
 * state is kept; the subclass data is unused.
 */
#include "ui/KeyboardLink.h"

#include <commctrl.h>

#include "ui/Layout.h"

namespace {

bool OpensLink(WPARAM key) { return key == VK_RETURN || key == VK_SPACE; }

// Labels are drawn transparent, so what lies beneath is drawn again with them.
void RedrawWithBackground(HWND label) {
    RECT box = PlaceInParent(label);
    // RDW_ALLCHILDREN repaints the label itself after its parent's background under it is erased,
    // so an old focus rectangle goes.
    RedrawWindow(GetParent(label), &box, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

LRESULT CALLBACK KeyboardLinkProc(HWND label, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    switch (message) {
        case WM_GETDLGCODE: {
            // Enter goes to the link, not to the window's default command.
            auto* key = reinterpret_cast<const MSG*>(lParam);
            // Enter is added to what the label already asks for rather than replacing it.
            LRESULT code = DefSubclassProc(label, message, wParam, lParam);
            if (key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN) code |= DLGC_WANTMESSAGE;
            return code;
        }
        case WM_KEYDOWN:
            if (!OpensLink(wParam)) break;
            // The parent handles keyboard and click through the one notification.
            SendMessageA(GetParent(label), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(label), STN_CLICKED),
                         reinterpret_cast<LPARAM>(label));
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            RedrawWithBackground(label);
            // break passes the message on to the default handling as well.
            break;
        case WM_PAINT: {
            LRESULT painted = DefSubclassProc(label, message, wParam, lParam);
            if (GetFocus() == label) {
                // The rectangle is drawn after the default painting has finished, so it lies over
                // the text.
                HDC dc = GetDC(label);
                RECT box;
                GetClientRect(label, &box);
                DrawFocusRect(dc, &box);
                ReleaseDC(label, dc);
            }
            return painted;
        }
    }
    return DefSubclassProc(label, message, wParam, lParam);
}

}  // namespace

void MakeKeyboardLink(HWND label) {
    // WS_TABSTOP is added to the label's existing style bits.
    SetWindowLongA(label, GWL_STYLE, GetWindowLongA(label, GWL_STYLE) | WS_TABSTOP);
    SetWindowSubclass(label, KeyboardLinkProc, 0, 0);
}
