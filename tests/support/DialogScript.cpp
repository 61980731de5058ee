/*
 * Feeds queued steps to a dialog from a thread timer. The timer callback carries no object, so the
 * one live script is reached through a file-level pointer that the constructor sets and the
 * destructor clears.
 */
#include "support/DialogScript.h"

#include <utility>

namespace {

DialogScript* gScript = nullptr;

}  // namespace

DialogScript::DialogScript(const char* className, std::vector<std::function<void(HWND dialog)>> steps,
                           std::function<bool(HWND dialog)> ready)
    : className_(className), ready_(std::move(ready)), steps_(steps.begin(), steps.end()) {
    // Appended after the given steps, it closes a dialog still open at the end and sets leftOpen;
    // like any step, it waits until the dialog is open.
    steps_.push_back([this](HWND dialog) {
        leftOpen = true;
        PostMessageA(dialog, WM_CLOSE, 0, 0);
    });
    gScript = this;
    // A timer with no window fires every 10 ms, but only when the thread's message loop, such as a
    // modal dialog's loop, dispatches it.
    timer_ = SetTimer(nullptr, 0, 10, Tick);
}

DialogScript::~DialogScript() {
    KillTimer(nullptr, timer_);
    gScript = nullptr;
}

void CALLBACK DialogScript::Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (!gScript || gScript->steps_.empty()) return;
    HWND dialog = OpenDialog(gScript->className_);
    // A step is kept in the queue until the dialog is visible and ready, and the next tick tries
    // it again.
    if (!dialog || (gScript->ready_ && !gScript->ready_(dialog))) return;
    // The step is popped before it runs, so a tick dispatched inside it (for example by a message
    // box it opens) moves on and never repeats it.
    auto step = std::move(gScript->steps_.front());
    gScript->steps_.pop_front();
    step(dialog);
}

HWND OpenDialog(const char* className) {
    HWND dialog = FindWindowA(className, nullptr);
    return dialog && IsWindowVisible(dialog) ? dialog : nullptr;
}
