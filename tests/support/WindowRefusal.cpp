/*
 * While an instance lives, a CBT hook on the current thread makes each window creation of the
 * named class fail and counts it in refused; active_ lets the static hook reach that instance.
 */
#include "support/WindowRefusal.h"

WindowRefusal* WindowRefusal::active_ = nullptr;

WindowRefusal::WindowRefusal(std::string className)
    : className_(std::move(className)), hook_(SetWindowsHookExA(WH_CBT, Hook, nullptr, GetCurrentThreadId())) {
    active_ = this;
}

WindowRefusal::~WindowRefusal() {
    UnhookWindowsHookEx(hook_);
    active_ = nullptr;
}

LRESULT CALLBACK WindowRefusal::Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && active_) {
        char kind[128] = "";
        // wParam is the new window's handle.
        GetClassNameA(reinterpret_cast<HWND>(wParam), kind, sizeof kind);
        if (active_->className_ == kind) {
            ++active_->refused;
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 1;  // the creation fails
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
