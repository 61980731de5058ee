#pragma once
// Window geometry given in twips (1/1440 inch), turned into pixels with the
// display's real DPI, and the Arial fonts the windows use.
#include <windows.h>

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "platform/ScopedHandles.h"

// Pixels per logical inch of the screen (96 at 100 %, 120 at 125 %, 144 at 150 %).
int ScreenDpi();
inline int TwipsToPixels(int twips, int dpi) { return MulDiv(twips, dpi, 1440); }

// A rectangle given as left, top, width and height in twips, in pixels.
struct TwipsRect {
    int left, top, width, height;
    RECT ToPixels(int dpi) const;
};

// A font of the program's windows, deleted when it goes.
using Font = ScopedGdiObject<HFONT>;
// Arial at `points` for a display of `dpi` pixels per inch.
Font ArialFont(double points, int dpi, bool bold = false, bool underline = false);

// Registers a window class of this program once: the dialog face colour as
// background, the arrow pointer, the icon resource when one is named (large
// and small, each at the system's size for it), and the class styles given.
void RegisterFormClass(const char* className, WNDPROC procedure, const char* iconName = nullptr,
                       UINT classStyle = 0);

// Outer window size for a client area, for the given styles.
SIZE WindowSizeForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle);
// Top-left corner that centres a window of this size on the screen,
// or on the owner window when one is given.
POINT CentredPosition(SIZE size, HWND owner = nullptr);
// A report list's column: its title and its width in twips.
struct ListColumn {
    const char* title;
    int widthTwips;
};
void AddListColumns(HWND list, std::span<const ListColumn> columns, int dpi);

// The answer to WM_CTLCOLORSTATIC for a label drawn transparent over the
// window's face colour.
LRESULT LabelOverWindowFace(WPARAM dc);

// Width and height of one line of text in the font.
SIZE TextExtent(HWND window, HFONT font, const std::string& text);
// A horizontal line in the system's shadow colour, from `left` to `right` (not included) at `y`.
void DrawShadowLine(HDC dc, int left, int right, int y);
// Draws the bitmap over the whole of an owner-drawn control, smoothly scaled.
void DrawStretched(const DRAWITEMSTRUCT& item, HBITMAP bitmap);

// Sizes a label to its text in its font, its top staying, so that it shows
// all of its letters' ink: a SS_LEFTNOWORDWRAP label to its one line, its
// left edge staying; any other to its text wrapped in the label's width,
// narrowed about its centre until no letter stands out of it.
void FitLabelToText(HWND label);

// A 32-bit top-down bitmap of `size` made for `dc`, whose pixels (0x00RRGGBB,
// row by row) the program reads at `*pixels` once GDI has drawn (GdiFlush).
ScopedGdiObject<HBITMAP> ReadableBitmap(HDC dc, SIZE size, const DWORD** pixels);

// The ink of what `draw` draws, black on white, on a canvas of `size` with
// the font selected into `dc`: one entry per pixel, row by row. A renderer
// may put letters a few pixels off where their measured advances say (Wine's
// does for small text drawn without anti-aliasing); only drawing them tells.
std::vector<bool> DrawnInk(HDC dc, SIZE size, const std::function<void(HDC canvas)>& draw);

// A child window's place in its parent's client coordinates.
RECT PlaceInParent(HWND child);

// Labels left of their boxes: a box that starts less than a blank (in the
// labels' font) after the widest label starts there instead, keeping its right edge.
void KeepBoxesClearOfLabels(std::initializer_list<HWND> labels, std::initializer_list<HWND> boxes);

// The whole text of a window or control.
std::string WindowText(HWND window);
