#include "ui/mExternal.h"

namespace {

constexpr char kObjectPointer[] = "ObjectPointer";
constexpr char kOldWindowProc[] = "OldWindowProc";
constexpr char kRemoveCarsEntry[] = "&Remove Add-on Cars...";
constexpr char kCheckCarsEntry[] = "&Check Car Folders...";

}  // namespace

void HookWindow(HWND window, WindowMessageHandler* object) {
    // A borrowed pointer: the window object outlives its subclassing.
    SetPropA(window, kObjectPointer, object);
    // The Ptr forms are GetWindowLongA and SetWindowLongA in the 32-bit program.
    SetPropA(window, kOldWindowProc, reinterpret_cast<HANDLE>(GetWindowLongPtrA(window, GWLP_WNDPROC)));
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc));
}

// The properties stay on the window.
void UnhookWindow(HWND window) {
    HANDLE oldProc = GetPropA(window, kOldWindowProc);
    if (oldProc) SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(oldProc));
}

LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* object = static_cast<WindowMessageHandler*>(GetPropA(window, kObjectPointer));
    if (!object) return 0;
    try {
        return object->HandleWindowMessage(window, message, wParam, lParam);
    } catch (...) {
        // The window goes on with its own procedure; nothing is reported.
        UnhookWindow(window);
        return 0;
    }
}

void AddSystemMenuEntries(HWND mainWindow, WindowMessageHandler* mainObject) {
    HMENU systemMenu = GetSystemMenu(mainWindow, FALSE);
    AppendMenuA(systemMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(systemMenu, MF_STRING, kRemoveCarsCommand, kRemoveCarsEntry);
    AppendMenuA(systemMenu, MF_STRING, kCheckCarsCommand, kCheckCarsEntry);
    AppendMenuA(systemMenu, MF_SEPARATOR, 0, nullptr);
    if (AppendMenuA(systemMenu, MF_STRING, kAboutCommand, "&About...")) HookWindow(mainWindow, mainObject);
}

LRESULT CallPreviousProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto oldProc = reinterpret_cast<WNDPROC>(GetPropA(window, kOldWindowProc));
    return CallWindowProcA(oldProc, window, message, wParam, lParam);
}
