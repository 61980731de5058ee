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

// How a control's text shows as painted against the system's own drawing
// of it: its window text by DrawText in its font over the face colour, with
// `format` (DT_LEFT, DT_CENTER) and, unless the control is
// SS_LEFTNOWORDWRAP, wrapped in its width, nothing cut at its edges. Both
// are read as text ink (IsTextInk) over `area` (its parent's client
// coordinates): how many pixels the system's drawing inks, and at how many
// of them the painted text differs.
struct InkComparison {
    int inkPixels = 0, differing = 0;
};
InkComparison CompareWithSystemDrawing(const ClientPixels& painted, HWND control, UINT format, const RECT& area);

// True when the blue ink inside `area` has a row that is blue from its second
// column to its last but one (a letter may stand out of the underline by a
// pixel): an underline. Words with blanks between them make none.
bool ShowsBlueUnderline(const ClientPixels& painted, const RECT& area);

// Ink that is not the dialog face colour.
bool IsInk(COLORREF colour);
// Ink of blue link text: blue well above red and green.
bool IsBlueInk(COLORREF colour);
// Ink of black or grey text: not the face colour and not bluish.
bool IsDarkInk(COLORREF colour);
// Ink of black or blue text alike: red and green clearly below the face's.
// Black and blue letters show in their red and green the same.
bool IsTextInk(COLORREF colour);
