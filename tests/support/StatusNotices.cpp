#include "support/StatusNotices.h"

#include "startup/frmStatus.h"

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
    GetWindowTextA(FindWindowExA(StatusWindowHandle(), nullptr, "STATIC", nullptr), text, sizeof text);
    return text;
}

bool NoticeVisible() { return StatusWindowHandle() && IsWindowVisible(StatusWindowHandle()); }

NoticeRecorder::NoticeRecorder() : hook_(SetWindowsHookExA(WH_CALLWNDPROC, Hook, nullptr, GetCurrentThreadId())) {
    recording_ = this;
}

NoticeRecorder::NoticeRecorder(FakeHost& host) : NoticeRecorder() {
    host.onPump = [this] {
        std::string notice = ShownNotice();
        if (!notice.empty() && (readable.empty() || readable.back() != notice)) readable.push_back(notice);
    };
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
