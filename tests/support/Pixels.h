#pragma once
// What a window shows: its client area copied from the screen as painted, and
// where the ink of text lies in it.
#include <windows.h>

#include <functional>
#include <vector>

class ClientPixels {
public:
    // Paints the window and its children now, then copies the client area.
    explicit ClientPixels(HWND window);
    COLORREF At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // The box (in client coordinates) around the pixels inside `area` that the
    // test accepts; empty (left == right) when none is.
    RECT InkBox(const RECT& area, const std::function<bool(COLORREF)>& isInk) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<COLORREF> pixels_;
};

// Ink that is not the dialog face colour.
bool IsInk(COLORREF colour);
// Ink of blue link text: blue well above red and green.
bool IsBlueInk(COLORREF colour);
// Ink of black or grey text: not the face colour and not bluish.
bool IsDarkInk(COLORREF colour);
