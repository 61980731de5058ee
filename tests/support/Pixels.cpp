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
