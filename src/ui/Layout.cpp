/*
 * Turns twips into pixels at the screen's DPI and builds the windows' fonts, classes, sizes and
 * label layouts. FitLabelToText sizes a label by what its text actually inks: TextFormatOf gives
 * the label's DrawText format, DrawnTextBox measures, and InkStaysInside draws through DrawnInk
 * onto a DIB made by ReadableBitmap and reads the pixels back. Most helpers hold a device context
 * and a selected object in scoped wrappers, so each selection is undone before the context is
 * released.
 */
#include "ui/Layout.h"

#include <commctrl.h>

#include <algorithm>
#include <cstddef>

int ScreenDpi() {
    int dpi = GetDeviceCaps(ScopedGetDC(nullptr).get(), LOGPIXELSX);
    // A failed query yields 0, and 96 stands in then.
    return dpi > 0 ? dpi : 96;
}

RECT TwipsRect::ToPixels(int dpi) const {
    int x = TwipsToPixels(left, dpi), y = TwipsToPixels(top, dpi);
    // The right and bottom edges are the left and top plus the converted width and height, so a
    // width keeps its pixel size wherever the rectangle lies.
    return RECT{x, y, x + TwipsToPixels(width, dpi), y + TwipsToPixels(height, dpi)};
}

Font ArialFont(double points, int dpi, bool bold, bool underline) {
    LOGFONTA description{};
    // A negative height asks for the character height. At 96 DPI, 9 points gives 9 × 96 / 72 + 0.5
    // = 12.5, cut to 12, so lfHeight is -12; at 120 DPI it is -15.
    description.lfHeight = -static_cast<LONG>(points * dpi / 72.0 + 0.5);
    description.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    description.lfUnderline = underline;
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfQuality = DEFAULT_QUALITY;
    // The copy is bounded by LF_FACESIZE, terminator included.
    lstrcpynA(description.lfFaceName, "Arial", LF_FACESIZE);
    return Font(CreateFontIndirectA(&description));
}

namespace {

HICON IconOfSize(HINSTANCE instance, const char* name, int widthMetric, int heightMetric) {
    // LR_SHARED leaves the icons to the system, so they are never destroyed here.
    return static_cast<HICON>(LoadImageA(instance, name, IMAGE_ICON, GetSystemMetrics(widthMetric),
                                         GetSystemMetrics(heightMetric), LR_SHARED));
}

void Resize(HWND control, SIZE size) {
    SetWindowPos(control, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// How a label draws its text (its alignment and wrapping), for DrawText.
UINT TextFormatOf(HWND label) {
    UINT format = DT_NOPREFIX | DT_EXPANDTABS;
    // SS_TYPEMASK keeps only the label's type; SS_LEFT and any other type wrap on the left.
    switch (static_cast<DWORD>(GetWindowLongA(label, GWL_STYLE)) & SS_TYPEMASK) {
        case SS_LEFTNOWORDWRAP:
            return format | DT_SINGLELINE;
        case SS_CENTER:
            return format | DT_CENTER | DT_WORDBREAK;
        case SS_RIGHT:
            return format | DT_RIGHT | DT_WORDBREAK;
        default:
            return format | DT_WORDBREAK;
    }
}

// The box DrawText fills with the text, wrapped in `width` pixels unless it is one line.
RECT DrawnTextBox(HDC dc, const std::string& text, UINT format, int width) {
    RECT box{0, 0, width, 0};
    // DT_CALCRECT only measures: right and bottom become the text's extent. A width of 0 with
    // DT_SINGLELINE grows to the whole line.
    DrawTextA(dc, text.c_str(), -1, &box, format | DT_CALCRECT);
    return box;
}

// True when the text drawn in a box of `size` shows no ink beyond the box's sides.
bool InkStaysInside(HDC dc, const std::string& text, UINT format, SIZE size) {
    // The margin is one box height on either side, so ink that spills up to that far out is seen.
    int margin = size.cy;  // room for ink to show beyond the box
    std::vector<bool> ink = DrawnInk(dc, SIZE{size.cx + 2 * margin, size.cy}, [&](HDC canvas) {
        RECT box{margin, 0, margin + size.cx, size.cy};
        // DT_NOCLIP lets ink beyond the box reach the canvas, where it can be found.
        DrawTextA(canvas, text.c_str(), -1, &box, format | DT_NOCLIP);
    });
    int canvasWidth = size.cx + 2 * margin;
    for (std::size_t at = 0; at < ink.size(); ++at) {
        // Entries run row by row. With size.cx 50 and margin 15 the canvas is 80 wide, and entry
        // 85 is column 5, left of the box.
        int x = static_cast<int>(at % static_cast<std::size_t>(canvasWidth));
        if (ink[at] && (x < margin || x >= margin + size.cx)) return false;
    }
    return true;
}

}  // namespace

// The class carries both icons, each drawn at its own size: under Wine every
// icon a window is given later is converted for the X server once more.
void RegisterFormClass(const char* className, WNDPROC procedure, const char* iconName, UINT classStyle) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // A class that is already registered keeps its first procedure, icons and styles.
    if (GetClassInfoExA(instance, className, &windowClass)) return;
    windowClass.style = classStyle;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    if (iconName) {
        windowClass.hIcon = IconOfSize(instance, iconName, SM_CXICON, SM_CYICON);
        windowClass.hIconSm = IconOfSize(instance, iconName, SM_CXSMICON, SM_CYSMICON);
    }
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = className;
    RegisterClassExA(&windowClass);
}

SIZE WindowSizeForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle) {
    RECT frame{0, 0, clientWidth, clientHeight};
    // FALSE: the window has no menu.
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

POINT CentredPosition(SIZE size, HWND owner) {
    RECT area;
    if (owner && IsWindow(owner))
        GetWindowRect(owner, &area);
    else
        area = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // An owner at left 100, 800 wide, centres a 400-wide window at 100 + (800 − 400) / 2 = 300. A
    // window larger than the area gets a corner before the area's.
    return POINT{area.left + (area.right - area.left - size.cx) / 2, area.top + (area.bottom - area.top - size.cy) / 2};
}

SIZE TextExtent(HWND window, HFONT font, const std::string& text) {
    ScopedGetDC dc(window);
    ScopedSelect selected(dc.get(), font);
    SIZE extent{};
    // One line only: tabs and line breaks are not laid out.
    GetTextExtentPoint32A(dc.get(), text.c_str(), static_cast<int>(text.size()), &extent);
    return extent;
}

void AddListColumns(HWND list, std::span<const ListColumn> columns, int dpi) {
    for (std::size_t at = 0; at < columns.size(); ++at) {
        LVCOLUMNA description{};
        description.mask = LVCF_TEXT | LVCF_WIDTH;
        // LVCOLUMNA's text field is not const, hence the cast.
        description.pszText = const_cast<char*>(columns[at].title);
        description.cx = TwipsToPixels(columns[at].widthTwips, dpi);
        // Each column is inserted at its own index, so they stand left to right in the span's
        // order.
        SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&description));
    }
}

LRESULT LabelOverWindowFace(WPARAM dc) {
    // The text is drawn with no background of its own; the returned face brush fills the label
    // behind it.
    SetBkMode(reinterpret_cast<HDC>(dc), TRANSPARENT);
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

// The one-line label widens, the wrapped one narrows, a pixel at a time,
// while its letters' ink stands out of it: measured advances alone do not
// tell where a renderer puts the letters.
void FitLabelToText(HWND label) {
    ScopedGetDC dc(label);
    // The label's own font is selected, so the measurements match its drawing.
    ScopedSelect font(dc.get(), reinterpret_cast<HGDIOBJ>(SendMessageA(label, WM_GETFONT, 0, 0)));
    std::string text = WindowText(label);
    UINT format = TextFormatOf(label);
    RECT place = PlaceInParent(label);
    int width = place.right - place.left;
    if (format & DT_SINGLELINE) {
        // line.right is the line's width and line.bottom its height.
        RECT line = DrawnTextBox(dc.get(), text, format, 0);
        width = line.right;
        // Widening stops after one line height at most: with right 60 and bottom 15, widths 60 to
        // 74 are tried.
        while (width < line.right + line.bottom && !InkStaysInside(dc.get(), text, format, SIZE{width, line.bottom}))
            ++width;
        Resize(label, SIZE{width, line.bottom});
        return;
    }
    int given = width;
    RECT wrapped = DrawnTextBox(dc.get(), text, format, width);
    // Each narrower width rewraps the text, so the height can grow. The label never gets narrower
    // than half its given width.
    while (width > given / 2 && !InkStaysInside(dc.get(), text, format, SIZE{width, wrapped.bottom}))
        wrapped = DrawnTextBox(dc.get(), text, format, --width);
    // The centre stays: narrowing 200 to 190 moves the left edge right by 5.
    SetWindowPos(label, nullptr, place.left + (given - width) / 2, place.top, width, wrapped.bottom,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

ScopedGdiObject<HBITMAP> ReadableBitmap(HDC dc, SIZE size, const DWORD** pixels) {
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = size.cx;
    // With a negative height row 0 comes first, so pixel (x, y) sits at y × cx + x.
    format.bmiHeader.biHeight = -size.cy;  // top row first
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    ScopedGdiObject<HBITMAP> bitmap(CreateDIBSection(dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    *pixels = static_cast<const DWORD*>(bits);
    return bitmap;
}

std::vector<bool> DrawnInk(HDC dc, SIZE size, const std::function<void(HDC canvas)>& draw) {
    // When no bitmap can be made, every entry stays false, so InkStaysInside finds no ink outside.
    std::vector<bool> ink(static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy));
    ScopedMemoryDc canvas(CreateCompatibleDC(dc));
    const DWORD* pixels = nullptr;
    ScopedGdiObject<HBITMAP> bitmap = ReadableBitmap(canvas.get(), size, &pixels);
    if (!bitmap.IsValid()) return ink;
    ScopedSelect selectedBitmap(canvas.get(), bitmap.get());
    // The font selected into `dc` is used, so the canvas inks as the real drawing would.
    ScopedSelect selectedFont(canvas.get(), GetCurrentObject(dc, OBJ_FONT));
    PatBlt(canvas.get(), 0, 0, size.cx, size.cy, WHITENESS);
    SetTextColor(canvas.get(), RGB(0, 0, 0));
    SetBkMode(canvas.get(), TRANSPARENT);
    draw(canvas.get());
    // GDI may batch drawing; flushing makes the pixels final before they are read.
    GdiFlush();
    // The top byte is ignored; any pixel not pure white, grey edges included, counts as ink.
    for (std::size_t at = 0; at < ink.size(); ++at) ink[at] = (pixels[at] & 0xFFFFFF) != 0xFFFFFF;
    return ink;
}

RECT PlaceInParent(HWND child) {
    RECT place;
    GetWindowRect(child, &place);
    // The RECT's two corners are mapped as two points, from the screen to the parent's client
    // area.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// Given its closed height, a drop-down keeps the height of its open list.
void KeepBoxesClearOfLabels(std::initializer_list<HWND> labels, std::initializer_list<HWND> boxes) {
    int labelsEnd = 0;
    for (HWND label : labels) labelsEnd = std::max(labelsEnd, static_cast<int>(PlaceInParent(label).right));
    // `labels` must hold at least one label: its first is dereferenced.
    HWND first = *labels.begin();
    // The boxes start one blank, in the first label's font, after the widest label's right edge.
    int left = labelsEnd + TextExtent(first, reinterpret_cast<HFONT>(SendMessageA(first, WM_GETFONT, 0, 0)), " ").cx;
    for (HWND box : boxes) {
        RECT place = PlaceInParent(box);
        if (place.left >= left) continue;
        // The right edge stays: a box from 90 to 300 with left 120 becomes 180 wide.
        SetWindowPos(box, nullptr, left, place.top, place.right - left, place.bottom - place.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

std::string WindowText(HWND window) {
    // One more for the terminator. The length can overstate the text, so the string is cut to what
    // was copied.
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

void DrawStretched(const DRAWITEMSTRUCT& item, HBITMAP bitmap) {
    BITMAP size{};
    GetObjectA(bitmap, sizeof size, &size);
    ScopedMemoryDc source(CreateCompatibleDC(item.hDC));
    ScopedSelect selected(source.get(), bitmap);
    SetStretchBltMode(item.hDC, HALFTONE);
    // A halftone stretch wants the brush origin set after the mode is chosen.
    SetBrushOrgEx(item.hDC, 0, 0, nullptr);
    // The whole bitmap is scaled into the item's rectangle.
    StretchBlt(item.hDC, item.rcItem.left, item.rcItem.top, item.rcItem.right - item.rcItem.left,
               item.rcItem.bottom - item.rcItem.top, source.get(), 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
}

void DrawShadowLine(HDC dc, int left, int right, int y) {
    // The pen outlives its selection: the selection, made after it, is undone first, so the pen is
    // no longer selected when it is deleted.
    ScopedGdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW)));
    ScopedSelect selected(dc, pen.get());
    MoveToEx(dc, left, y, nullptr);
    // LineTo leaves out its end point, so `right` stays undrawn.
    LineTo(dc, right, y);
}
