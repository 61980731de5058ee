#pragma once
// Drives the modal About box with real messages: a plain owner window runs
// scripted steps from inside the box's own event loop, one posted message apart,
// so the box has handled whatever a step posted before the next step looks.
#include <windows.h>

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/FakeHost.h"

// What reached a window's own procedure, and what it answered.
struct ReceivedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
};

// A plain top-level window with its own procedure. Messages WM_APP to
// WM_APP + 99 answer wParam * 3 + lParam; everything else goes to DefWindowProcA.
class TestWindow {
public:
    TestWindow();
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    HWND get() const { return window_; }

    std::vector<ReceivedMessage> received;
    // Each step gets the open About box (or nullptr when none is open).
    std::deque<std::function<void(HWND box)>> steps;
    // Set when the box was still open after the last step; it is then closed.
    bool boxLeftOpen = false;

    // Queues the steps and starts them once the next event loop runs.
    void Script(std::vector<std::function<void(HWND box)>> script);

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void RunNextStep();
    HWND window_;
};

// The open About box, or nullptr.
HWND FindAboutBox();
// Client coordinates of the box, a few pixels inside the given label.
POINT InsideLabel(HWND box, int id);
// Client coordinates of the box, a few pixels before the end of the given label.
POINT AtLabelEnd(HWND box, int id);
// Client coordinates of the box at the centre of the author's name as painted (its blue ink).
POINT OnTheName(HWND box);
// A pointer move, a press or a release of the left button at a point of the
// box, as the mouse gives it: posted to the window that has captured the
// mouse, else to the window the pointer finds there. The box goes on top
// first: other test programs share the display. A click is a press and a
// release at one point.
void PostMouse(HWND box, UINT message, POINT point);
void PostClick(HWND box, POINT point);

// A host whose shell fails, for the failure paths.
class FailingShellHost : public FakeHost {
public:
    void ShellOpen(const std::string&, const std::string&) override { throw std::runtime_error("no shell"); }
};
