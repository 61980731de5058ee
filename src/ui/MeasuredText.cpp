#include "ui/MeasuredText.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/ScopedHandles.h"
#include "ui/Layout.h"

namespace {

// Wrapped lines are two of these narrower than their label, so a centred one
// keeps one clear on either side: a glyph's ink that meets an edge looks cut off.
constexpr int kWrapMargin = 1;

// A label without a font of its own draws in the system font, as a static control does.
HGDIOBJ FontOf(HWND label) {
    auto font = reinterpret_cast<HGDIOBJ>(SendMessageA(label, WM_GETFONT, 0, 0));
    return font ? font : GetStockObject(SYSTEM_FONT);
}

DWORD TextStyleOf(HWND label) { return static_cast<DWORD>(GetWindowLongA(label, GWL_STYLE)) & SS_TYPEMASK; }

bool Wraps(HWND label) { return TextStyleOf(label) != SS_LEFTNOWORDWRAP; }

int MeasuredWidth(HDC dc, const std::string& text) {
    SIZE extent{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    return extent.cx;
}

int LineHeight(HDC dc) {
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    return metrics.tmHeight;
}

// The text broken into lines at blanks, each as long as fits in `width`
// pixels in the font selected into `dc`; a word wider than that stands alone.
std::vector<std::string> WrappedLines(HDC dc, const std::string& text, int width) {
    std::vector<std::string> lines;
    std::string line;
    bool lineStarted = false;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t blank = std::min(text.find(' ', start), text.size());
        std::string word = text.substr(start, blank - start);
        std::string longer = lineStarted ? line + " " + word : word;
        if (lineStarted && MeasuredWidth(dc, longer) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        lineStarted = true;
        start = blank + 1;
    }
    lines.push_back(line);
    return lines;
}

std::vector<std::string> LinesAt(HWND label, HDC dc, int labelWidth) {
    std::string text = WindowText(label);
    if (!Wraps(label)) return {text};
    return WrappedLines(dc, text, labelWidth - 2 * kWrapMargin);
}

// Where a line of the label starts: centred for SS_CENTER, else at the left edge.
int LineLeft(HWND label, HDC dc, int labelWidth, const std::string& line) {
    return TextStyleOf(label) == SS_CENTER ? (labelWidth - MeasuredWidth(dc, line)) / 2 : 0;
}

// The advances are the differences of the line's measured partial extents.
void PaintLine(HDC dc, int x, int y, const std::string& line) {
    if (line.empty()) return;
    int count = static_cast<int>(line.size());
    std::vector<int> ends(line.size()), advances(line.size());
    SIZE total{};
    GetTextExtentExPointA(dc, line.c_str(), count, 0, nullptr, ends.data(), &total);
    for (std::size_t at = 0; at < ends.size(); ++at) advances[at] = ends[at] - (at ? ends[at - 1] : 0);
    ExtTextOutA(dc, x, y, 0, nullptr, line.c_str(), static_cast<UINT>(count), advances.data());
}

void PaintLabel(HWND label) {
    ScopedPaint paint(label);
    HDC dc = paint.get();
    RECT box;
    GetClientRect(label, &box);
    auto brush = reinterpret_cast<HBRUSH>(SendMessageA(GetParent(label), WM_CTLCOLORSTATIC,
                                                       reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label)));
    if (brush) FillRect(dc, &box, brush);
    ScopedSelect font(dc, FontOf(label));
    int top = 0, height = LineHeight(dc);
    for (const std::string& line : LinesAt(label, dc, box.right)) {
        PaintLine(dc, LineLeft(label, dc, box.right, line), top, line);
        top += height;
    }
}

LRESULT CALLBACK MeasuredLabelProc(HWND label, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message != WM_PAINT) return DefSubclassProc(label, message, wParam, lParam);
    PaintLabel(label);
    return 0;
}

int BlankWidth(HWND label) {
    ScopedGetDC dc(label);
    ScopedSelect font(dc.get(), FontOf(label));
    return MeasuredWidth(dc.get(), " ");
}

// Where the label's text ends as painted, in its client coordinates: just
// after the last glyph of its last line, at the top of that line.
POINT TextEnd(HWND label) {
    ScopedGetDC dc(label);
    ScopedSelect font(dc.get(), FontOf(label));
    RECT box;
    GetClientRect(label, &box);
    std::vector<std::string> lines = LinesAt(label, dc.get(), box.right);
    const std::string& last = lines.back();
    return POINT{LineLeft(label, dc.get(), box.right, last) + MeasuredWidth(dc.get(), last),
                 static_cast<int>(lines.size() - 1) * LineHeight(dc.get())};
}

// How far a text's painted ink lies inside its measured advances: before the
// first glyph's ink and after the last one's.
struct InkInset {
    int left = 0, right = 0;
};

// The first and last columns of a 32-bit top-down bitmap that are not all white; last < first for none.
std::pair<int, int> InkColumns(const DWORD* pixels, int width, int height) {
    int first = width, last = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((pixels[y * width + x] & 0xFFFFFF) != 0xFFFFFF) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

// A top-down 32-bit bitmap whose pixels the program reads at `pixels`.
ScopedGdiObject<HBITMAP> ReadableBitmap(HDC dc, int width, int height, const DWORD** pixels) {
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    ScopedGdiObject<HBITMAP> bitmap(CreateDIBSection(dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    *pixels = static_cast<const DWORD*>(bits);
    return bitmap;
}

// The system's glyph boxes (GetCharABCWidths) do not always match the glyphs
// a renderer paints, so the text is painted off screen and its ink looked for.
InkInset TextInkInset(HWND label) {
    ScopedGetDC screen(label);
    ScopedMemoryDc dc(CreateCompatibleDC(screen.get()));
    ScopedSelect font(dc.get(), FontOf(label));
    std::string text = WindowText(label);
    // Room on either side for ink that stands out of the text's advances.
    int width = MeasuredWidth(dc.get(), text), height = LineHeight(dc.get()), margin = height;
    int canvasWidth = width + 2 * margin;
    const DWORD* pixels = nullptr;
    ScopedGdiObject<HBITMAP> canvas = ReadableBitmap(dc.get(), canvasWidth, height, &pixels);
    if (!canvas.IsValid()) return {};
    ScopedSelect selected(dc.get(), canvas.get());
    PatBlt(dc.get(), 0, 0, canvasWidth, height, WHITENESS);
    SetTextColor(dc.get(), RGB(0, 0, 0));
    SetBkMode(dc.get(), TRANSPARENT);
    PaintLine(dc.get(), margin, 0, text);
    GdiFlush();
    auto [first, last] = InkColumns(pixels, canvasWidth, height);
    if (last < first) return {};
    return {first - margin, margin + width - (last + 1)};
}

}  // namespace

SIZE LabelTextSize(HWND label, int width) {
    ScopedGetDC dc(label);
    ScopedSelect font(dc.get(), FontOf(label));
    std::vector<std::string> lines = LinesAt(label, dc.get(), width);
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, MeasuredWidth(dc.get(), line));
    if (Wraps(label)) widest += 2 * kWrapMargin;
    return SIZE{widest, static_cast<int>(lines.size()) * LineHeight(dc.get())};
}

POINT PlaceAfterText(HWND before, HWND after) {
    RECT place = PlaceInParent(before);
    POINT end = TextEnd(before);
    int inkEnd = place.left + end.x - TextInkInset(before).right;
    return POINT{inkEnd + BlankWidth(before) - TextInkInset(after).left, place.top + end.y};
}

void PaintAsMeasured(HWND label) { SetWindowSubclass(label, MeasuredLabelProc, 0, 0); }
