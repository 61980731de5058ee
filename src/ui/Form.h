#pragma once
// What every window of the program shares: the object behind the window is
// attached at WM_NCCREATE and handles the window's messages; no exception
// crosses the system's frames; child controls are placed in twips.
#include <windows.h>

#include <exception>
#include <functional>
#include <initializer_list>

#include "platform/Errors.h"
#include "ui/Layout.h"

class Form {
public:
    HWND Window() const { return window_; }
    // True once the window was closed or one of its handlers failed.
    bool Closed() const { return closed_; }
    // Throws what a handler of the window failed with, if one did.
    void RethrowFailure() const {
        if (failure_) std::rethrow_exception(failure_);
    }
    // Shows the form over `owner`, which takes no input meanwhile, and handles
    // events until the form is closed; then destroys it and rethrows what a
    // handler failed with, if one did. `focus`, when given, takes the keyboard.
    void RunModalOver(HWND owner, HWND focus = nullptr);

protected:
    explicit Form(int dpi) : dpi_(dpi) {}
    ~Form() = default;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // What a form's window is made of: its class (registered on first use,
    // with the icon resource when named), caption, styles and client area in twips.
    struct WindowShape {
        const char* className;
        const char* caption;
        DWORD style, exStyle;
        int clientWidthTwips, clientHeightTwips;
        const char* iconName = nullptr;
    };
    // Makes the window of `self` at the form's DPI, centred over `owner` (the
    // screen for none); throws, naming the caption, when it cannot.
    template <class T>
    void CreateFormWindow(T* self, const WindowShape& shape, HWND owner);

    // A visible child control at a place given in twips, with the font (or the system's for nullptr).
    HWND AddChild(const char* kind, const char* text, DWORD style, const TwipsRect& place, int id, HFONT font,
                  DWORD exStyle = 0) const;
    // The same, empty, made by the wide call: a box whose text may hold any
    // character, not only those of the ANSI code page.
    HWND AddWideChild(const wchar_t* kind, DWORD style, const TwipsRect& place, int id, HFONT font,
                      DWORD exStyle = 0) const;
    // A text with its link, drawn as one (see LinkLine.h): `text` shows, its
    // first `link` as the link. Tab reaches it.
    HWND AddLinkLine(const char* text, const char* link, const TwipsRect& place, int id, HFONT font) const;

    HWND window_ = nullptr;
    int dpi_;
    bool closed_ = false;
    // The control that takes the keyboard when the window becomes active and
    // no control of it had the focus before; none leaves it on the window.
    HWND defaultFocus_ = nullptr;
    // Before a command disables the controls: the one with the focus is given
    // back when they are enabled again (TakeFocusBack) or on the next activation.
    void KeepFocusWhileDisabled();
    // After a nested modal window or a change that disabled the focused
    // control: a control of the window has the focus again at once, the one
    // that had it if it still can, else defaultFocus_. Activation may come
    // late (seconds under Wine), and until then keys would reach the window itself.
    void TakeFocusBack();
    // DM_GETDEFID's answer: Enter presses the one of `buttons` that has the focus, as in a dialog.
    static LRESULT FocusedButtonAsDefault(std::initializer_list<HWND> buttons);

private:
    // As a dialog does: the focus a control had when the window went inactive
    // (behind a message box or a nested window) is given back when it is active again.
    void KeepFocusAcrossActivation(WPARAM activation);
    bool TakesFocus(HWND control) const;
    HWND lastFocus_ = nullptr;

    template <class T>
    friend LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    std::exception_ptr failure_;
};

// The window procedure of the form class T: the T passed to CreateWindowExA is
// attached at WM_NCCREATE and gets every message of its window through
// T::HandleMessage. A handler that fails closes the form (Closed) and its
// failure is kept for whoever runs the window (RethrowFailure).
template <class T>
LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* creating = static_cast<T*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        creating->window_ = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creating));
    }
    auto* form = reinterpret_cast<T*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!form) return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    try {
        LRESULT result = form->HandleMessage(message, wParam, lParam);
        if (message == WM_ACTIVATE) form->KeepFocusAcrossActivation(wParam);
        return result;
    } catch (...) {
        form->failure_ = std::current_exception();
        form->closed_ = true;
        return 0;
    }
}

template <class T>
void Form::CreateFormWindow(T* self, const WindowShape& shape, HWND owner) {
    RegisterFormClass(shape.className, FormProc<T>, shape.iconName);
    SIZE size = WindowSizeForClient(TwipsToPixels(shape.clientWidthTwips, dpi_),
                                    TwipsToPixels(shape.clientHeightTwips, dpi_), shape.style, shape.exStyle);
    POINT corner = CentredPosition(size, owner);
    if (!CreateWindowExA(shape.exStyle, shape.className, shape.caption, shape.style, corner.x, corner.y, size.cx,
                         size.cy, owner, nullptr, GetModuleHandleA(nullptr), self))
        ThrowLastError("Could not create the window", shape.caption);
}

// Handles window events until `done` answers true. A quit message ends the
// loop early and is posted again for the loop that owns it; false then.
bool RunModalLoop(const std::function<bool()>& done);
