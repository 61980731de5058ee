/*
 * Simulates pointer use through real hit-testing: a point in a window's client area is turned into
 * screen coordinates and sent to whatever window WindowFromPoint finds there. InkPixels counts the
 * pixels on screen that differ from a background colour.
 */
#include "support/Pointer.h"

#include <gtest/gtest.h>

void ClickButton(HWND dialog, int id) {
    SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    HWND button = GetDlgItem(dialog, id);
    RECT box;
    GetWindowRect(button, &box);
    POINT centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    HWND target = WindowFromPoint(centre);
    // Fails the test and returns without clicking when another window covers the button's centre.
    ASSERT_EQ(target, button);
    SendMessageA(target, BM_CLICK, 0, 0);
}

HWND FoundAt(HWND window, POINT point) {
    ClientToScreen(window, &point);
    return WindowFromPoint(point);
}

HCURSOR PointerShapeAt(HWND window, POINT point) {
    HWND found = FoundAt(window, point);
    ClientToScreen(window, &point);
    auto hit = SendMessageA(found, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
    // The cursor is cleared first, so the result stays null unless the found window sets a cursor.
    SetCursor(nullptr);
    SendMessageA(found, WM_SETCURSOR, reinterpret_cast<WPARAM>(found), MAKELPARAM(hit, WM_MOUSEMOVE));
    return GetCursor();
}

void MovePointerTo(HWND window, POINT point) {
    HWND found = FoundAt(window, point);
    // WM_MOUSEMOVE takes the receiving window's client coordinates, so the point is mapped into
    // the found window.
    MapWindowPoints(window, found, &point, 1);
    SendMessageA(found, WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
}

int InkPixels(HWND window, const RECT& box, COLORREF background) {
    HDC dc = GetDC(window);
    int count = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            COLORREF pixel = GetPixel(dc, x, y);
            // Pixels GetPixel cannot read come back as CLR_INVALID and are not counted.
            if (pixel != CLR_INVALID && pixel != background) ++count;
        }
    ReleaseDC(window, dc);
    return count;
}
