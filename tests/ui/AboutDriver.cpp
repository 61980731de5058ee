/*
 * Drives the About box from a test-owned window. Each scripted step runs when that window receives
 * its step message, one step per message, and the box is looked up afresh for each step. A final
 * step closes a box that is still open. The window also logs the messages it gets together with
 * its answers. The helpers find label positions and post mouse input to whichever window would
 * receive it.
 */
#include "ui/AboutDriver.h"

#include <utility>

#include "support/OwnWindows.h"
#include "support/Pixels.h"
#include "ui/frmAbout.h"

namespace {

constexpr char kClassName[] = "VantrellTestOwner";
constexpr UINT kStepMessage = WM_APP + 100;

}  // namespace

TestWindow::TestWindow() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);
    window_ = CreateWindowExA(0, kClassName, "Owner", WS_OVERLAPPEDWINDOW, 100, 100, 500, 400, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    // Set after creation, so messages sent during CreateWindowEx find no owner object and are not
    // logged.
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(window_, SW_SHOW);
}

TestWindow::~TestWindow() { DestroyWindow(window_); }

void TestWindow::Script(std::vector<std::function<void(HWND box)>> script) {
    for (auto& step : script) steps.push_back(std::move(step));
    // Records that the script left the box open and posts it a close request.
    steps.push_back([this](HWND box) {
        if (!box) return;
        boxLeftOpen = true;
        PostMessageA(box, WM_CLOSE, 0, 0);
    });
    PostMessageA(window_, kStepMessage, 0, 0);
}

void TestWindow::RunNextStep() {
    if (steps.empty()) return;
    // Taken off the queue before it runs, so steps it scripts go behind it; the next message is
    // posted only after it returns.
    auto step = std::move(steps.front());
    steps.pop_front();
    step(FindAboutBox());
    if (!steps.empty()) PostMessageA(window_, kStepMessage, 0, 0);
}

LRESULT CALLBACK TestWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self && message == kStepMessage) {
        self->RunNextStep();
        return 0;
    }
    // Messages from WM_APP to WM_APP+99 answer wParam*3+lParam, so wParam 2 with lParam 1 gives 7.
    // The step message lies just past this range.
    LRESULT result = message >= WM_APP && message < WM_APP + 100
                         ? static_cast<LRESULT>(wParam * 3 + lParam)
                         : DefWindowProcA(window, message, wParam, lParam);
    if (self) self->received.push_back({message, wParam, lParam, result});
    return result;
}

HWND FindAboutBox() { return OwnWindowWithCaption("About..."); }

RECT LabelPlace(HWND box, int id) {
    RECT label;
    GetWindowRect(GetDlgItem(box, id), &label);
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&label), 2);
    return label;
}

POINT InsideLabel(HWND box, int id) {
    RECT label = LabelPlace(box, id);
    // Three pixels in from the left, at mid-height: a label from (10,20) to (90,36) gives (13,28).
    return POINT{label.left + 3, (label.top + label.bottom) / 2};
}

POINT AtLabelEnd(HWND box, int id) {
    RECT label = LabelPlace(box, id);
    return POINT{label.right - 3, (label.top + label.bottom) / 2};
}

POINT OnTheName(HWND box) {
    SetWindowPos(box, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RECT name = ClientPixels(box).InkBox(LabelPlace(box, kAboutName), IsBlueInk);
    return POINT{(name.left + name.right) / 2, (name.top + name.bottom) / 2};
}

namespace {

HWND WindowUnder(HWND box, POINT point) {
    SetWindowPos(box, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ClientToScreen(box, &point);
    return WindowFromPoint(point);
}

}  // namespace

void PostMouse(HWND box, UINT message, POINT point) {
    // While the mouse is captured, input goes to the capturing window, as real mouse messages
    // would.
    HWND target = GetCapture() ? GetCapture() : WindowUnder(box, point);
    MapWindowPoints(box, target, &point, 1);
    // Only the press carries MK_LBUTTON, since by the release the button is up.
    PostMessageA(target, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(point.x, point.y));
}

void PostClick(HWND box, POINT point) {
    PostMouse(box, WM_LBUTTONDOWN, point);
    PostMouse(box, WM_LBUTTONUP, point);
}
