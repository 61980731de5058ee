/*
 * Reads what a window shows and checks its text against the system's own drawing of it.
 * ClientPixels and SystemDrawnText both draw into a Canvas, a 32-bit bitmap in a memory DC whose
 * pixels are turned into COLORREF values row by row. ClientPixels repaints the window and copies
 * its client area, while SystemDrawnText draws the control's text with DrawText over the face
 * colour. The ink tests judge colours against COLOR_BTNFACE, and InkBox, CompareWithSystemDrawing
 * and ShowsBlueUnderline are built on them.
 */
#include "support/Pixels.h"

#include <algorithm>

#include "ui/Layout.h"

namespace {

// A 32-bit top-down bitmap selected into a memory DC, its pixels readable.
class Canvas {
public:
    // Members are initialised in declaration order: dc_, then pixels_ to nullptr, then bitmap_,
    // which sets pixels_, then selected_. If pixels_ were declared after bitmap_, its initialiser
    // would wipe the pointer. Destruction runs in reverse, so the bitmap is deselected before it
    // is deleted.
    Canvas(HDC compatible, int width, int height)
        : dc_(CreateCompatibleDC(compatible)), bitmap_(ReadableBitmap(dc_.get(), SIZE{width, height}, &pixels_)),
          selected_(dc_.get(), bitmap_.get()) {}
    HDC dc() const { return dc_.get(); }
    // Row by row, once GDI has finished drawing.
    std::vector<COLORREF> Pixels(int count) const {
        // GdiFlush makes batched GDI drawing reach the bitmap memory before it is read.
        GdiFlush();
        std::vector<COLORREF> pixels(static_cast<std::size_t>(count));
        for (std::size_t at = 0; at < pixels.size(); ++at)
            pixels[at] = RGB((pixels_[at] >> 16) & 0xFF, (pixels_[at] >> 8) & 0xFF, pixels_[at] & 0xFF);
        return pixels;
    }

private:
    ScopedMemoryDc dc_;
    const DWORD* pixels_ = nullptr;
    ScopedGdiObject<HBITMAP> bitmap_;
    ScopedSelect selected_;
};

// The control's text as the system draws it: see CompareWithSystemDrawing.
std::vector<COLORREF> SystemDrawnText(HWND control, UINT format, const RECT& area) {
    int width = area.right - area.left, height = area.bottom - area.top;
    RECT place;
    GetWindowRect(control, &place);
    // Puts the control's rectangle in its parent's client coordinates, the same space as area, so
    // area's origin can be subtracted from it below.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    char text[1024];
    int length = GetWindowTextA(control, text, sizeof text);
    bool oneLine = (GetWindowLongA(control, GWL_STYLE) & SS_TYPEMASK) == SS_LEFTNOWORDWRAP;

    // The screen DC is needed only to make a compatible canvas, and is released at once.
    HDC screen = GetDC(control);
    Canvas canvas(screen, width, height);
    ReleaseDC(control, screen);
    HGDIOBJ oldFont = SelectObject(canvas.dc(), reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    RECT all{0, 0, width, height};
    FillRect(canvas.dc(), &all, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextColor(canvas.dc(), RGB(0, 0, 0));
    RECT box{place.left - area.left, place.top - area.top, place.right - area.left, place.bottom - area.top};
    DrawTextA(canvas.dc(), text, length, &box,
              format | DT_NOPREFIX | DT_EXPANDTABS | DT_NOCLIP | (oneLine ? DT_SINGLELINE : DT_WORDBREAK));
    std::vector<COLORREF> pixels = canvas.Pixels(width * height);
    // The control's font is selected out again before the canvas and its DC are destroyed.
    SelectObject(canvas.dc(), oldFont);
    return pixels;
}

}  // namespace

ClientPixels::ClientPixels(HWND window) {
    // RDW_UPDATENOW paints the window and its children before returning, so the copy shows
    // finished painting.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT client;
    GetClientRect(window, &client);
    // GetClientRect always gives left and top as 0, so right and bottom are the width and height.
    width_ = client.right;
    height_ = client.bottom;
    HDC windowDc = GetDC(window);
    Canvas canvas(windowDc, width_, height_);
    BitBlt(canvas.dc(), 0, 0, width_, height_, windowDc, 0, 0, SRCCOPY);
    ReleaseDC(window, windowDc);
    pixels_ = canvas.Pixels(width_ * height_);
}

RECT ClientPixels::InkBox(const RECT& area, const std::function<bool(COLORREF)>& isInk) const {
    // The box starts inverted (left at the width, right at 0), so the first ink pixel sets every
    // side; the loops are clipped to the client area.
    RECT box{width_, height_, 0, 0};
    for (int y = std::max(0, static_cast<int>(area.top)); y < std::min(height_, static_cast<int>(area.bottom)); ++y)
        for (int x = std::max(0, static_cast<int>(area.left)); x < std::min(width_, static_cast<int>(area.right));
             ++x) {
            if (!isInk(At(x, y))) continue;
            box.left = std::min(box.left, static_cast<LONG>(x));
            box.top = std::min(box.top, static_cast<LONG>(y));
            box.right = std::max(box.right, static_cast<LONG>(x + 1));
            box.bottom = std::max(box.bottom, static_cast<LONG>(y + 1));
        }
    // If right is still 0, no pixel matched, and an empty rectangle is returned.
    if (box.right == 0) return RECT{0, 0, 0, 0};
    return box;
}

InkComparison CompareWithSystemDrawing(const ClientPixels& painted, HWND control, UINT format, const RECT& area) {
    std::vector<COLORREF> reference = SystemDrawnText(control, format, area);
    InkComparison comparison;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            // The reference covers only area and is indexed from its corner, while the painted
            // copy is indexed in client coordinates; area is not clipped here, so it must lie
            // inside the client area.
            bool expected = IsTextInk(reference[(y - area.top) * (area.right - area.left) + x - area.left]);
            comparison.inkPixels += expected;
            comparison.differing += expected != IsTextInk(painted.At(x, y));
        }
    return comparison;
}

bool ShowsBlueUnderline(const ClientPixels& painted, const RECT& area) {
    RECT blue = painted.InkBox(area, IsBlueInk);
    // Fewer than three columns leave no inner columns to check.
    if (blue.right - blue.left < 3) return false;
    for (int y = blue.top; y < blue.bottom; ++y) {
        int x = blue.left + 1;
        while (x < blue.right - 1 && IsBlueInk(painted.At(x, y))) ++x;
        // A row counts when every column from the second to the last but one is blue: for a box
        // from 10 to 20, columns 11 to 18 must be blue for x to reach 19.
        if (x == blue.right - 1) return true;
    }
    return false;
}

bool IsInk(COLORREF colour) { return colour != GetSysColor(COLOR_BTNFACE); }

bool IsBlueInk(COLORREF colour) {
    int red = GetRValue(colour), green = GetGValue(colour), blue = GetBValue(colour);
    // Blue must exceed both red and green by more than 60: RGB(0, 0, 255) qualifies, RGB(100, 100,
    // 150) does not.
    return blue - std::max(red, green) > 60;
}

bool IsDarkInk(COLORREF colour) {
    if (!IsInk(colour) || IsBlueInk(colour)) return false;
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Clearly darker than the face: not a faint edge of anti-aliasing.
    return GetRValue(colour) + GetGValue(colour) + GetBValue(colour) + 90 <
           GetRValue(face) + GetGValue(face) + GetBValue(face);
}

bool IsTextInk(COLORREF colour) {
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    // As clearly below the face as IsDarkInk asks, in two colours of three.
    return GetRValue(colour) + GetGValue(colour) + 60 < GetRValue(face) + GetGValue(face);
}
