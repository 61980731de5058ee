#include "ui/Form.h"

#include "platform/Host.h"

namespace {

HWND WithFont(HWND control, HFONT font) {
    if (control && font) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

}  // namespace

HWND Form::AddChild(const char* kind, const char* text, DWORD style, const TwipsRect& place, int id, HFONT font,
                    DWORD exStyle) const {
    RECT box = place.ToPixels(dpi_);
    return WithFont(CreateWindowExA(exStyle, kind, text, WS_CHILD | WS_VISIBLE | style, box.left, box.top,
                                    box.right - box.left, box.bottom - box.top, window_,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr),
                                    nullptr),
                    font);
}

HWND Form::AddWideChild(const wchar_t* kind, DWORD style, const TwipsRect& place, int id, HFONT font,
                        DWORD exStyle) const {
    RECT box = place.ToPixels(dpi_);
    return WithFont(CreateWindowExW(exStyle, kind, L"", WS_CHILD | WS_VISIBLE | style, box.left, box.top,
                                    box.right - box.left, box.bottom - box.top, window_,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                                    nullptr),
                    font);
}

void Form::KeepFocusAcrossActivation(WPARAM activation) {
    HWND focus = GetFocus();
    if (LOWORD(activation) == WA_INACTIVE) {
        if (focus && IsChild(window_, focus)) lastFocus_ = focus;
        return;
    }
    if (HIWORD(activation)) return;  // minimised: nothing shows the focus
    auto takesFocus = [this](HWND control) {
        return control && IsWindow(control) && IsChild(window_, control) && IsWindowVisible(control) &&
               IsWindowEnabled(control);
    };
    HWND target = takesFocus(lastFocus_) ? lastFocus_ : defaultFocus_;
    if (takesFocus(target) && focus != target) SetFocus(target);
}

void Form::RunModalOver(HWND owner, HWND focus) {
    bool ownerWasEnabled = owner && !EnableWindow(owner, FALSE);
    ShowWindow(window_, SW_SHOW);
    if (focus) {
        SetForegroundWindow(window_);
        SetFocus(focus);
    }
    RunModalLoop([this] { return closed_; });
    // The owner takes input again before the form goes, so activation returns to it.
    if (ownerWasEnabled) EnableWindow(owner, TRUE);
    if (IsWindow(window_)) DestroyWindow(window_);
    window_ = nullptr;
    RethrowFailure();
}

bool RunModalLoop(const std::function<bool()>& done) {
    while (!done()) {
        MSG msg;
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
        if (got <= 0) return false;
        DispatchEvent(msg);
    }
    return true;
}

void Form::KeepFocusWhileDisabled() {
    keptFocus_ = GetFocus();
    if (keptFocus_ && IsChild(window_, keptFocus_)) GiveFocusBackLater(keptFocus_);
}

void Form::GiveKeptFocusBack() {
    if (keptFocus_ && IsWindowEnabled(keptFocus_) && GetActiveWindow() == window_) SetFocus(keptFocus_);
}

LRESULT Form::FocusedButtonAsDefault(std::initializer_list<HWND> buttons) {
    HWND focus = GetFocus();
    for (HWND button : buttons)
        if (focus == button) return MAKELRESULT(GetDlgCtrlID(button), DC_HASDEFID);
    return 0;
}
