#pragma once
// Drives the modal car information dialog with real messages: scripted steps
// run from a thread timer, which fires inside the dialog's own event loop once
// everything posted before has been handled.
#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

class AddInfoScript {
public:
    // Each step gets the open dialog; steps wait until the dialog is open.
    explicit AddInfoScript(std::vector<std::function<void(HWND dialog)>> steps);
    ~AddInfoScript();
    AddInfoScript(const AddInfoScript&) = delete;
    AddInfoScript& operator=(const AddInfoScript&) = delete;

    // Set when the dialog was still open after the last step; it was then closed.
    bool leftOpen = false;
    bool Finished() const { return steps_.empty(); }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    std::deque<std::function<void(HWND)>> steps_;
    UINT_PTR timer_;
};

// The visible car information dialog, or nullptr.
HWND OpenAddInfo();
HWND Control(HWND dialog, int id);
std::string TextOf(HWND control);
// Sets a text box's text as typing would leave it.
void Type(HWND dialog, int id, const std::string& text);
// Posts a key press to the control that has the focus.
void PressKey(UINT key);
// The texts and item data of a drop-down list, in list order.
std::vector<std::string> ItemTexts(HWND list);
std::vector<int> ItemData(HWND list);
std::string SelectedText(HWND list);
