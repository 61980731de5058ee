/*
 * Creates a form's child controls at places given in twips and keeps the keyboard focus on one of
 * its controls across activation, disabling and modal runs. AddChild and AddWideChild turn the
 * place into pixels at the form's DPI, create a visible child whose id is passed as its menu
 * handle, and give it the font; AddLinkLine builds on AddChild. lastFocus_ is written when the
 * window goes inactive or before controls are disabled, and read by KeepFocusAcrossActivation and
 * TakeFocusBack, which fall back to defaultFocus_. RunModalOver disables the owner, handles events
 * until closed_, then enables the owner again before destroying the window.
 */
#include "ui/Form.h"

#include "platform/Host.h"
#include "ui/LinkLine.h"

namespace {

HWND WithFont(HWND control, HFONT font) {
    // FALSE asks for no redraw. A null control is passed through for the caller to check, and a
    // null font leaves the control's own.
    if (control && font) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

}  // namespace

HWND Form::AddChild(const char* kind, const char* text, DWORD style, const TwipsRect& place, int id, HFONT font,
                    DWORD exStyle) const {
    RECT box = place.ToPixels(dpi_);
    // Width and height come from the pixel box: TwipsRect{1440, 0, 720, 300} at 96 DPI gives left
    // 96, width 48 and height 20.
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

HWND Form::AddLinkLine(const char* text, const char* link, const TwipsRect& place, int id, HFONT font) const {
    // The class must exist before the first such control is created; registering it again returns
    // at once.
    RegisterLinkLineClass();
    HWND line = AddChild(kLinkLineClass, text, WS_TABSTOP, place, id, font);
    if (!line) ThrowLastError("Could not create the link", link);
    MarkLink(line, link);
    return line;
}

bool Form::TakesFocus(HWND control) const {
    // A handle kept in lastFocus_ may belong to a control destroyed since; IsWindow and IsChild
    // turn it down.
    return control && IsWindow(control) && IsChild(window_, control) && IsWindowVisible(control) &&
           IsWindowEnabled(control);
}

void Form::KeepFocusAcrossActivation(WPARAM activation) {
    HWND focus = GetFocus();
    if (LOWORD(activation) == WA_INACTIVE) {
        // Only a focus inside this window is kept; a focus elsewhere leaves the last one kept in
        // place.
        if (focus && IsChild(window_, focus)) lastFocus_ = focus;
        return;
    }
    if (HIWORD(activation)) return;  // minimised: nothing shows the focus
    HWND target = TakesFocus(lastFocus_) ? lastFocus_ : defaultFocus_;
    // The focus is only set when it would move.
    if (TakesFocus(target) && focus != target) SetFocus(target);
}

void Form::TakeFocusBack() {
    HWND active = GetActiveWindow(), focus = GetFocus();
    // Another window of the program is in front: it keeps the keyboard.
    if (active && active != window_) return;
    // A control of the form already has the keyboard, so nothing is given back.
    if (focus && IsChild(window_, focus)) return;
    HWND target = TakesFocus(lastFocus_) ? lastFocus_ : defaultFocus_;
    if (TakesFocus(target)) SetFocus(target);
}

void Form::RunModalOver(HWND owner, HWND focus) {
    // EnableWindow returns nonzero when the window was already disabled. So this is true only when
    // this call disabled the owner, and an owner that was already disabled stays so afterwards.
    bool ownerWasEnabled = owner && !EnableWindow(owner, FALSE);
    ShowWindow(window_, SW_SHOW);
    if (focus) {
        SetForegroundWindow(window_);
        SetFocus(focus);
    }
    RunModalLoop([this] { return closed_; });
    // The owner takes input again before the form goes, and is active at
    // once, as after a dialog: the system's own activation of it can come
    // seconds late (under Wine), and until then keys reach no control.
    if (ownerWasEnabled) EnableWindow(owner, TRUE);
    // Only when the form still is the active window does activation move to the owner.
    if (owner && IsWindow(window_) && GetActiveWindow() == window_) SetActiveWindow(owner);
    if (IsWindow(window_)) DestroyWindow(window_);
    window_ = nullptr;
    // This comes after the window is destroyed, so a failed handler still leaves no window behind.
    RethrowFailure();
}

bool RunModalLoop(const std::function<bool()>& done) {
    while (!done()) {
        MSG msg;
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        // GetMessageW returns 0 for WM_QUIT and takes it from the queue. Posting it again with its
        // exit code lets the outer loop end too. On -1 the loop ends without posting.
        if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
        if (got <= 0) return false;
        DispatchEvent(msg);
    }
    return true;
}

void Form::KeepFocusWhileDisabled() {
    HWND focus = GetFocus();
    if (focus && IsChild(window_, focus)) lastFocus_ = focus;
}

LRESULT Form::FocusedButtonAsDefault(std::initializer_list<HWND> buttons) {
    HWND focus = GetFocus();
    for (HWND button : buttons)
        if (focus == button) return MAKELRESULT(GetDlgCtrlID(button), DC_HASDEFID);
    return 0;
}
