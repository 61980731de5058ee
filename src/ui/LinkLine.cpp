#include "ui/LinkLine.h"

#include <windowsx.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

#include "platform/ScopedHandles.h"
#include "platform/Unicode.h"
#include "ui/Layout.h"

namespace {

constexpr COLORREF kLinkColour = RGB(0, 0, 255);

// A stretch of the control's text, [start, end) in UTF-16 units.
struct Span {
    std::size_t start = 0, end = 0;
};

struct LinkState {
    HFONT font = nullptr;
    Font underlinedFont;  // the font's twin for the link under the pointer
    Span link;
    bool underlined = false;
    bool pressed = false;  // the left button went down on the link
};

LinkState& StateOf(HWND line) { return *reinterpret_cast<LinkState*>(GetWindowLongPtrA(line, GWLP_USERDATA)); }

// A control without a font of its own draws in the system font, as a label does.
HFONT FontOf(const LinkState& state) {
    return state.font ? state.font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

std::wstring TextOf(HWND line) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(line)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(line, text.data(), static_cast<int>(text.size()))));
    return text;
}

// As a label draws its text.
constexpr UINT kTextFormat = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS;

// The text as drawn: the link's blanks are no-break spaces, so that the link stays whole on one line.
std::wstring DrawnText(HWND line, Span link) {
    std::wstring text = TextOf(line);
    std::replace(text.begin() + static_cast<std::ptrdiff_t>(link.start),
                 text.begin() + static_cast<std::ptrdiff_t>(link.end), L' ', L'\u00A0');
    return text;
}

void DrawWrapped(HDC dc, const std::wstring& text, std::size_t count, RECT box) {
    DrawTextW(dc, text.data(), static_cast<int>(count), &box, kTextFormat);
}

int LineHeight(HDC dc) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    return metrics.tmHeight;
}

// Where the link's letters are drawn, in the font selected into `dc`: what the
// text drawn up to the link's end inks beyond the text drawn up to its start,
// its line high. Empty without a link.
RECT LinkInk(HDC dc, const std::wstring& text, Span link, const RECT& client) {
    if (link.start >= link.end) return RECT{};
    SIZE size{client.right, client.bottom};
    auto inkUpTo = [&](std::size_t end) {
        return DrawnInk(dc, size, [&](HDC canvas) { DrawWrapped(canvas, text, end, client); });
    };
    std::vector<bool> before = inkUpTo(link.start), through = inkUpTo(link.end);
    RECT ink{size.cx, size.cy, 0, 0};
    for (std::size_t at = 0; at < through.size(); ++at) {
        if (!through[at] || before[at]) continue;
        auto x = static_cast<LONG>(at % static_cast<std::size_t>(size.cx)),
             y = static_cast<LONG>(at / static_cast<std::size_t>(size.cx));
        ink = RECT{std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1)};
    }
    if (ink.right <= ink.left) return RECT{};
    int lineHeight = LineHeight(dc);
    ink.top = ink.top / lineHeight * lineHeight;
    ink.bottom = ink.top + lineHeight;
    return ink;
}

// Where the pointer finds the link, and its focus rectangle goes: about the
// box of its advances, a column wider than its letters on either side.
RECT LinkBox(RECT ink) {
    if (!IsRectEmpty(&ink)) InflateRect(&ink, 1, 0);
    return ink;
}

RECT LinkBoxOf(HWND line) {
    const LinkState& state = StateOf(line);
    ScopedGetDC dc(line);
    ScopedSelect font(dc.get(), FontOf(state));
    RECT client;
    GetClientRect(line, &client);
    return LinkBox(LinkInk(dc.get(), DrawnText(line, state.link), state.link, client));
}

bool IsOnLinkInClient(HWND line, POINT point) {
    RECT box = LinkBoxOf(line);
    return PtInRect(&box, point);
}

// The control may be drawn transparent: what lies beneath it is drawn again with it.
void Redraw(HWND line) {
    RECT box = PlaceInParent(line);
    RedrawWindow(GetParent(line), &box, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void SetUnderlined(HWND line, LinkState& state, bool underlined) {
    if (state.underlined == underlined) return;
    state.underlined = underlined;
    Redraw(line);
}

void SetFont(LinkState& state, HFONT font) {
    state.font = font;
    LOGFONTW description{};
    GetObjectW(FontOf(state), sizeof description, &description);
    description.lfUnderline = TRUE;
    state.underlinedFont = Font(CreateFontIndirectW(&description));
}

// The text is drawn whole twice, so its letters stand where one drawing of
// it puts them: outside the link's place, then in it, blue and, under the
// pointer, underlined from the link's first letter to its last.
void DrawTextWithLink(HDC dc, const std::wstring& text, const LinkState& state, const RECT& client, const RECT& link,
                      bool enabled) {
    int saved = SaveDC(dc);
    ExcludeClipRect(dc, link.left, link.top, link.right, link.bottom);
    DrawWrapped(dc, text, text.size(), client);
    RestoreDC(dc, saved);
    if (IsRectEmpty(&link)) return;
    saved = SaveDC(dc);
    IntersectClipRect(dc, link.left, link.top, link.right, link.bottom);
    SetTextColor(dc, enabled ? kLinkColour : GetSysColor(COLOR_GRAYTEXT));
    if (state.underlined) SelectObject(dc, state.underlinedFont.get());
    DrawWrapped(dc, text, text.size(), client);
    RestoreDC(dc, saved);
}

// Over the background and in the colour the window gives for a label.
void Paint(HWND line, const LinkState& state) {
    ScopedPaint paint(line);
    HDC dc = paint.get();
    RECT client;
    GetClientRect(line, &client);
    auto brush = reinterpret_cast<HBRUSH>(SendMessageA(GetParent(line), WM_CTLCOLORSTATIC,
                                                       reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(line)));
    if (brush) FillRect(dc, &client, brush);
    bool enabled = IsWindowEnabled(line);
    if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    ScopedSelect font(dc, FontOf(state));
    std::wstring text = DrawnText(line, state.link);
    RECT link = LinkInk(dc, text, state.link, client);
    DrawTextWithLink(dc, text, state, client, link, enabled);
    if (GetFocus() != line) return;
    RECT box = LinkBox(link);
    DrawFocusRect(dc, &box);
}

void Notify(HWND line) {
    SendMessageA(GetParent(line), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(line), STN_CLICKED),
                 reinterpret_cast<LPARAM>(line));
}

bool OpensLink(WPARAM key) { return key == VK_RETURN || key == VK_SPACE; }

// Enter goes to the link, not to the window's default command.
LRESULT DialogCode(LPARAM message) {
    const auto* key = reinterpret_cast<const MSG*>(message);
    return key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN ? DLGC_WANTMESSAGE : 0;
}

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

LRESULT HandleMouse(HWND line, LinkState& state, UINT message, POINT point) {
    switch (message) {
        case WM_MOUSEMOVE:
            SetUnderlined(line, state, IsOnLinkInClient(line, point));
            break;
        case WM_LBUTTONDOWN:
            state.pressed = true;
            SetCapture(line);
            break;
        case WM_LBUTTONUP: {
            // A click is a press and a release on the link.
            bool pressed = std::exchange(state.pressed, false);
            if (GetCapture() == line) ReleaseCapture();
            if (pressed && IsOnLinkInClient(line, point)) Notify(line);
            break;
        }
    }
    return 0;
}

LRESULT CALLBACK LinkLineProc(HWND line, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* created = new (std::nothrow) LinkState;
        if (!created) return FALSE;
        SetWindowLongPtrA(line, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
        SetFont(*created, nullptr);
    }
    auto* state = reinterpret_cast<LinkState*>(GetWindowLongPtrA(line, GWLP_USERDATA));
    if (!state) return DefWindowProcA(line, message, wParam, lParam);
    switch (message) {
        case WM_NCHITTEST: {
            // Off the link the pointer is the window's.
            POINT point = PointOf(lParam);
            ScreenToClient(line, &point);
            return IsOnLinkInClient(line, point) ? HTCLIENT : HTTRANSPARENT;
        }
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            return HandleMouse(line, *state, message, PointOf(lParam));
        case WM_CAPTURECHANGED:
            state->pressed = false;
            return 0;
        case WM_GETDLGCODE:
            return DialogCode(lParam);
        case WM_KEYDOWN:
            if (!OpensLink(wParam)) break;
            Notify(line);
            return 0;
        case WM_SETFONT:
            SetFont(*state, reinterpret_cast<HFONT>(wParam));
            if (LOWORD(lParam)) Redraw(line);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(state->font);
        case WM_SETTEXT: {
            LRESULT set = DefWindowProcA(line, message, wParam, lParam);
            Redraw(line);
            return set;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_ENABLE:
            Redraw(line);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // painted with the text
        case WM_PAINT:
            Paint(line, *state);
            return 0;
        case WM_NCDESTROY:
            SetWindowLongPtrA(line, GWLP_USERDATA, 0);
            delete state;
            break;
    }
    return DefWindowProcA(line, message, wParam, lParam);
}

}  // namespace

void RegisterLinkLineClass() { RegisterFormClass(kLinkLineClass, LinkLineProc); }

void MarkLink(HWND line, const std::string& link) {
    std::wstring text = TextOf(line), wanted = WideFromAnsi(link);
    std::size_t start = text.find(wanted);
    StateOf(line).link = start == std::wstring::npos ? Span{} : Span{start, start + wanted.size()};
    Redraw(line);
}

void PointerLeftLink(HWND line) { SetUnderlined(line, StateOf(line), false); }

bool IsOnLink(HWND line, POINT point) {
    MapWindowPoints(GetParent(line), line, &point, 1);
    return IsOnLinkInClient(line, point);
}
