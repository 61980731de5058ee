#include "ui/frmStatus.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>

#include "platform/Errors.h"
#include "ui/Layout.h"

namespace {

constexpr char kClassName[] = "VantrellStatus";
constexpr char kTextClassName[] = "VantrellStatusText";
constexpr DWORD kStyle = WS_POPUP | WS_DLGFRAME | WS_CLIPCHILDREN;
// A tool window stays out of the task bar.
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW;
constexpr int kClientWidthTwips = 4800, kClientHeightTwips = 495, kLabelTopTwips = 120;
// Posted by HideStatusWhenIdle: the hide happens when events next run.
constexpr UINT kHideWhenIdle = WM_APP;

struct frmStatus {
    HWND window = nullptr;
    HWND lblInfo = nullptr;
    std::string labelText{"#"};  // the label keeps its own text
    RECT labelPlace{};           // where the label stands in the client area
    HDC labelDc = nullptr;       // the label's own, for its lifetime
    Font font;
    int dpi = 96;
    HWND ownerGiven = nullptr;  // the window made with none

    void Create();
    void ShowIt(const std::string& text);
    bool hidePending = false;

    void HideIt() {
        hidePending = false;
        ShowWindow(window, SW_HIDE);
    }
    void PaintText(HDC dc) const;
    RECT LabelRectFor(const std::string& text) const;
    void EraseOutside(const RECT& before, const RECT& after) const;
};

frmStatus* gStatus = nullptr;
HWND gOwner = nullptr;
int gDpi = 0;

LRESULT CALLBACK StatusProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kHideWhenIdle) {
        if (gStatus && gStatus->window == window && gStatus->hidePending) gStatus->HideIt();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The notice's line of text: a label that draws a new text the moment it gets
// it, as the caller goes on working without letting events run, and keeps the
// text itself. A system label stores it with the window system and waits for a
// paint message; with a notice per copied file, that cost more than the copying.
LRESULT CALLBACK StatusTextProc(HWND label, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* status = reinterpret_cast<frmStatus*>(GetWindowLongPtrA(label, GWLP_USERDATA));
    if (!status) return DefWindowProcA(label, message, wParam, lParam);
    switch (message) {
    case WM_SETTEXT:
        status->labelText = lParam ? reinterpret_cast<const char*>(lParam) : "";
        if (IsWindowVisible(label)) status->PaintText(status->labelDc);
        return TRUE;
    case WM_GETTEXT: {
        if (wParam == 0) return 0;
        size_t length = std::min<size_t>(wParam - 1, status->labelText.size());
        status->labelText.copy(reinterpret_cast<char*>(lParam), length);
        reinterpret_cast<char*>(lParam)[length] = '\0';
        return static_cast<LRESULT>(length);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(status->labelText.size());
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(status->font.get());
    case WM_ERASEBKGND:
        return 1;  // the text's own drawing fills its background
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(label, &paint);
        status->PaintText(paint.hdc);
        EndPaint(label, &paint);
        return 0;
    }
    }
    return DefWindowProcA(label, message, wParam, lParam);
}

// Centred (the label's DC is set so), over the dialog face, in one call.
void frmStatus::PaintText(HDC dc) const {
    RECT area{0, 0, labelPlace.right - labelPlace.left, labelPlace.bottom - labelPlace.top};
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    ExtTextOutA(dc, area.right / 2, 0, ETO_OPAQUE | ETO_CLIPPED, &area, labelText.data(),
                static_cast<UINT>(labelText.size()), nullptr);
}

void frmStatus::Create() {
    InitCommonControls();
    RegisterFormClass(kClassName, StatusProc);
    dpi = gDpi ? gDpi : ScreenDpi();
    SIZE size = WindowSizeForClient(TwipsToPixels(kClientWidthTwips, dpi), TwipsToPixels(kClientHeightTwips, dpi),
                                    kStyle, kExStyle);
    POINT corner = CentredPosition(size);
    window = CreateWindowExA(kExStyle, kClassName, "", kStyle, corner.x, corner.y, size.cx, size.cy, nullptr,
                             nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!window) ThrowLastError("Could not create the window", "status notice");
    font = ArialFont(8.25, dpi);
    // A DC of its own keeps its font and alignment and is fetched only once;
    // the texts are measured on it too.
    RegisterFormClass(kTextClassName, StatusTextProc, nullptr, CS_OWNDC);
    lblInfo = CreateWindowExA(0, kTextClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    if (!lblInfo) ThrowLastError("Could not create the window", "status notice");
    labelDc = GetDC(lblInfo);
    if (!labelDc) ThrowLastError("Could not create the window", "status notice");
    SelectObject(labelDc, font.get());
    SetTextAlign(labelDc, TA_CENTER | TA_TOP);
    SetWindowLongPtrA(lblInfo, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    labelPlace = LabelRectFor(labelText);
    MoveWindow(lblInfo, labelPlace.left, labelPlace.top, labelPlace.right - labelPlace.left,
               labelPlace.bottom - labelPlace.top, FALSE);
}

// Where the label stands for this text, in the window's client area: one line
// high and as wide as the window, reaching past both edges when the text is
// wider, centred on the window's centre line. Texts that fit all take the same
// place, so a new text neither moves the label nor leaves old text to erase.
RECT frmStatus::LabelRectFor(const std::string& text) const {
    SIZE extent{};
    GetTextExtentPoint32A(labelDc, text.c_str(), static_cast<int>(text.size()), &extent);
    RECT client;
    GetClientRect(window, &client);
    int width = std::max<int>(client.right, extent.cx);
    int left = (client.right - width) / 2, top = TwipsToPixels(kLabelTopTwips, dpi);
    return RECT{left, top, left + width, top + extent.cy};
}

// The background where the old label stood and the new one does not; the
// label's own area is left to the label.
void frmStatus::EraseOutside(const RECT& before, const RECT& after) const {
    if (EqualRect(&before, &after)) return;
    ScopedGetDC dc(window);  // clipped to leave the label out
    ExcludeClipRect(dc.get(), after.left, after.top, after.right, after.bottom);
    FillRect(dc.get(), &before, GetSysColorBrush(COLOR_BTNFACE));
}

void frmStatus::ShowIt(const std::string& text) {
    hidePending = false;
    RECT before = labelPlace, after = LabelRectFor(text);
    if (!EqualRect(&before, &after)) {
        SetWindowPos(lblInfo, nullptr, after.left, after.top, after.right - after.left, after.bottom - after.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        labelPlace = after;
    }
    // Drawn at once when the notice is up already.
    SetWindowTextA(lblInfo, text.c_str());
    HWND owner = StatusNoticeBoard().Owner();
    // A notice per copied file: change only what differs, each change (and
    // each question to the window system) costs.
    if (owner != ownerGiven) {
        SetWindowLongPtrA(window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
        ownerGiven = owner;
    }
    // The caller goes on working without returning to the event loop, so the
    // notice is drawn now: a window just shown all of it; else the background
    // where the old text stood and the new one does not.
    if (!IsWindowVisible(window)) {
        ShowWindow(window, SW_SHOWNA);
        UpdateWindow(window);
        return;
    }
    EraseOutside(before, after);
}

frmStatus& StatusWindow() {
    if (!gStatus || !IsWindow(gStatus->window)) {
        auto status = std::make_unique<frmStatus>();
        status->Create();
        delete gStatus;
        gStatus = status.release();
    }
    return *gStatus;
}

class StatusBoard final : public NoticeBoard {
public:
    void Show(const std::string& text) override { StatusWindow().ShowIt(text); }

    // A notice that was never made is hidden already.
    void Hide() override {
        if (StatusWindowHandle()) gStatus->HideIt();
    }

    void HideWhenIdle() override {
        if (!StatusWindowHandle() || !IsWindowVisible(gStatus->window) || gStatus->hidePending) return;
        gStatus->hidePending = true;
        // Should the message fail to go, the next notice or hide still sorts it out.
        PostMessageA(gStatus->window, kHideWhenIdle, 0, 0);
    }

    HWND Owner() const override { return gOwner && IsWindowVisible(gOwner) ? gOwner : nullptr; }
};

}  // namespace

NoticeBoard& StatusNoticeBoard() {
    static StatusBoard board;
    return board;
}

void SetStatusOwner(HWND owner) { gOwner = owner; }

void SetStatusDpi(int dpi) { gDpi = dpi; }

void DestroyStatusWindow() {
    if (!gStatus) return;
    if (IsWindow(gStatus->window)) DestroyWindow(gStatus->window);
    delete gStatus;
    gStatus = nullptr;
}

HWND StatusWindowHandle() { return gStatus && IsWindow(gStatus->window) ? gStatus->window : nullptr; }
