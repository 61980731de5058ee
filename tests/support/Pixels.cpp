#include "support/Pixels.h"

#include <algorithm>

ClientPixels::ClientPixels(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT client;
    GetClientRect(window, &client);
    width_ = client.right;
    height_ = client.bottom;
    HDC windowDc = GetDC(window);
    HDC memory = CreateCompatibleDC(windowDc);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width_;
    format.bmiHeader.biHeight = -height_;  // top row first
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width_, height_, windowDc, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* rows = static_cast<const unsigned char*>(bits);
    pixels_.resize(static_cast<std::size_t>(width_) * height_);
    for (std::size_t at = 0; at < pixels_.size(); ++at)
        pixels_[at] = RGB(rows[at * 4 + 2], rows[at * 4 + 1], rows[at * 4]);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, windowDc);
}

RECT ClientPixels::InkBox(const RECT& area, const std::function<bool(COLORREF)>& isInk) const {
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
    if (box.right == 0) return RECT{0, 0, 0, 0};
    return box;
}

std::vector<bool> SystemDrawnInk(HWND label, UINT format, const RECT& area) {
    int width = area.right - area.left, height = area.bottom - area.top;
    RECT place;
    GetWindowRect(label, &place);
    MapWindowPoints(nullptr, GetParent(label), reinterpret_cast<POINT*>(&place), 2);
    char text[1024];
    int length = GetWindowTextA(label, text, sizeof text);
    bool oneLine = (GetWindowLongA(label, GWL_STYLE) & SS_TYPEMASK) == SS_LEFTNOWORDWRAP;

    HDC screen = GetDC(label);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO format32{};
    format32.bmiHeader.biSize = sizeof format32.bmiHeader;
    format32.bmiHeader.biWidth = width;
    format32.bmiHeader.biHeight = -height;
    format32.bmiHeader.biPlanes = 1;
    format32.bmiHeader.biBitCount = 32;
    format32.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &format32, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    HGDIOBJ oldFont = SelectObject(memory, reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0)));
    RECT all{0, 0, width, height};
    FillRect(memory, &all, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(memory, TRANSPARENT);
    SetTextColor(memory, RGB(0, 0, 0));
    RECT box{place.left - area.left, place.top - area.top, place.right - area.left, place.bottom - area.top};
    DrawTextA(memory, text, length, &box,
              format | DT_NOPREFIX | DT_EXPANDTABS | DT_NOCLIP | (oneLine ? DT_SINGLELINE : DT_WORDBREAK));
    GdiFlush();
    const auto* rows = static_cast<const unsigned char*>(bits);
    std::vector<bool> ink(static_cast<std::size_t>(width) * height);
    for (std::size_t at = 0; at < ink.size(); ++at)
        ink[at] = IsDarkInk(RGB(rows[at * 4 + 2], rows[at * 4 + 1], rows[at * 4]));
    SelectObject(memory, oldFont);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(label, screen);
    return ink;
}

bool IsInk(COLORREF colour) { return colour != GetSysColor(COLOR_BTNFACE); }

bool IsBlueInk(COLORREF colour) {
    int red = GetRValue(colour), green = GetGValue(colour), blue = GetBValue(colour);
    return blue - std::max(red, green) > 60;
}

bool IsDarkInk(COLORREF colour) {
    if (!IsInk(colour) || IsBlueInk(colour)) return false;
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Clearly darker than the face: not a faint edge of anti-aliasing.
    return GetRValue(colour) + GetGValue(colour) + GetBValue(colour) + 90 <
           GetRValue(face) + GetGValue(face) + GetBValue(face);
}
