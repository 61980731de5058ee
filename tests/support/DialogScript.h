#pragma once
// Drives a modal dialog with real messages: scripted steps run from a thread
// timer, which fires inside the dialog's own event loop once everything posted
// before has been handled.
#include <windows.h>

#include <deque>
#include <functional>
#include <vector>

class DialogScript {
public:
    // Each step gets the open dialog of the window class; steps wait until it
    // is open, and until `ready` says so when given. A dialog still open after
    // the last step is closed.
    DialogScript(const char* className, std::vector<std::function<void(HWND dialog)>> steps,
                 std::function<bool(HWND dialog)> ready = nullptr);
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // Set when the dialog was still open after the last step; it was then closed.
    bool leftOpen = false;
    bool Finished() const { return steps_.empty(); }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    const char* className_;
    std::function<bool(HWND)> ready_;
    std::deque<std::function<void(HWND)>> steps_;
    UINT_PTR timer_;
};

// The visible window of the class, or nullptr.
HWND OpenDialog(const char* className);
