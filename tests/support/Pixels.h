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

// Where a label's text shows ink (IsDarkInk) when the system draws it: its
// text by DrawText in its font, black over the face colour, with `format`
// (DT_LEFT, DT_CENTER) and, unless the label is SS_LEFTNOWORDWRAP, wrapped in
// its width. Nothing is cut at the label's edges. One entry per pixel of
// `area` (its parent's client coordinates), row by row.
std::vector<bool> SystemDrawnInk(HWND label, UINT format, const RECT& area);

// Ink that is not the dialog face colour.
bool IsInk(COLORREF colour);
// Ink of blue link text: blue well above red and green.
bool IsBlueInk(COLORREF colour);
// Ink of black or grey text: not the face colour and not bluish.
bool IsDarkInk(COLORREF colour);
