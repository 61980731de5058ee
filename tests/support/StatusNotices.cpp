#include "support/StatusNotices.h"

#include "ui/frmStatus.h"

namespace {

constexpr char kStatusClass[] = "VantrellStatus";

bool IsStatusLabel(HWND window) {
    char kind[64] = "";
    GetClassNameA(GetParent(window), kind, sizeof kind);
    return std::string(kind) == kStatusClass;
}

}  // namespace

NoticeRecorder* NoticeRecorder::recording_ = nullptr;

std::string ShownNotice() {
    if (!NoticeVisible()) return "";
    char text[256] = "";
    GetWindowTextA(GetWindow(StatusWindowHandle(), GW_CHILD), text, sizeof text);
    return text;
}

// A user looks at the notice while events run: by then a notice left to hide
// when idle (HideStatusWhenIdle) is gone. Only the notice's own events run here.
bool NoticeVisible() {
    HWND notice = StatusWindowHandle();
    if (!notice) return false;
    MSG msg;
    while (PeekMessageA(&msg, notice, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    return IsWindowVisible(notice);
}

NoticeRecorder::NoticeRecorder() : hook_(SetWindowsHookExA(WH_CALLWNDPROC, Hook, nullptr, GetCurrentThreadId())) {
    recording_ = this;
}

NoticeRecorder::~NoticeRecorder() {
    UnhookWindowsHookEx(hook_);
    recording_ = nullptr;
}

LRESULT CALLBACK NoticeRecorder::Hook(int code, WPARAM wParam, LPARAM lParam) {
    auto* call = reinterpret_cast<CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_SETTEXT && recording_ && IsStatusLabel(call->hwnd))
        recording_->texts.emplace_back(reinterpret_cast<const char*>(call->lParam));
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
