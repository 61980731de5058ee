#include "startup/frmStatus.h"

#include <commctrl.h>

#include <memory>

#include "startup/Errors.h"
#include "ui/Layout.h"

namespace {

constexpr char kClassName[] = "VantrellStatus";
constexpr DWORD kStyle = WS_POPUP | WS_DLGFRAME | WS_CLIPCHILDREN;
// A tool window stays out of the task bar.
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW;
constexpr int kClientWidthTwips = 4800, kClientHeightTwips = 495, kLabelTopTwips = 120;

struct frmStatus {
    HWND window = nullptr;
    HWND lblInfo = nullptr;
    Font font;
    int dpi = 96;

    void Create();
    void ShowIt(const std::string& text);
    void HideIt() { ShowWindow(window, SW_HIDE); }
    void CentreLabel(const std::string& text);
};

frmStatus* gStatus = nullptr;
HWND gOwner = nullptr;
int gDpi = 0;

LRESULT CALLBACK StatusProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CTLCOLORSTATIC) {
        // The label is transparent over the window's background.
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    return DefWindowProcA(window, message, wParam, lParam);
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
    lblInfo = CreateWindowExA(0, "STATIC", "#", WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOPREFIX, 0, 0, 0, 0, window,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
    SendMessageA(lblInfo, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    CentreLabel("#");
}

// The label fits its one line of text and keeps its centre on the window's
// centre line, reaching past both edges when the text is wider.
void frmStatus::CentreLabel(const std::string& text) {
    SIZE extent = TextExtent(lblInfo, font.get(), text);
    RECT client;
    GetClientRect(window, &client);
    int left = (client.right - extent.cx) / 2, top = TwipsToPixels(kLabelTopTwips, dpi);
    RECT wanted{left, top, left + extent.cx, top + extent.cy}, current;
    GetWindowRect(lblInfo, &current);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&current), 2);
    if (EqualRect(&current, &wanted)) return;
    MoveWindow(lblInfo, left, top, extent.cx, extent.cy, FALSE);
    // Where the longer text stood, the background shows again.
    InvalidateRect(window, &current, TRUE);
}

void frmStatus::ShowIt(const std::string& text) {
    SetWindowTextA(lblInfo, text.c_str());
    CentreLabel(text);
    HWND owner = NoticeOwner();
    // A notice per copied file: change only what differs, each change costs.
    if (GetWindow(window, GW_OWNER) != owner)
        SetWindowLongPtrA(window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    if (!IsWindowVisible(window)) ShowWindow(window, SW_SHOWNA);
    // The caller goes on working without returning to the event loop; only what
    // changed is drawn, as a notice per copied file must stay cheap.
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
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

}  // namespace

void ShowStatus(const std::string& text) { StatusWindow().ShowIt(text); }

// A notice that was never made is hidden already.
void HideStatus() {
    if (StatusWindowHandle()) gStatus->HideIt();
}

void SetStatusOwner(HWND owner) { gOwner = owner; }

HWND NoticeOwner() { return gOwner && IsWindowVisible(gOwner) ? gOwner : nullptr; }

void SetStatusDpi(int dpi) { gDpi = dpi; }

void DestroyStatusWindow() {
    if (!gStatus) return;
    if (IsWindow(gStatus->window)) DestroyWindow(gStatus->window);
    delete gStatus;
    gStatus = nullptr;
}

HWND StatusWindowHandle() { return gStatus && IsWindow(gStatus->window) ? gStatus->window : nullptr; }
