/*
 * Helpers that let a test step drive the car information dialog with ordinary window messages.
 * AddInfoScript ties a list of steps to the dialog's window class. The free functions find
 * controls, set text, post key presses and read a drop-down list's items and selection.
 */
#include "ui/AddInfoDriver.h"

#include <utility>

#include "ui/frmAddInfo.h"

AddInfoScript::AddInfoScript(std::vector<std::function<void(HWND dialog)>> steps)
    : DialogScript(kAddInfoClassName, std::move(steps)) {}

HWND OpenAddInfo() { return OpenDialog(kAddInfoClassName); }

HWND Control(HWND dialog, int id) { return GetDlgItem(dialog, id); }

void Type(HWND dialog, int id, const std::string& text) {
    SendMessageA(Control(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void PressKey(UINT key) {
    HWND focus = GetFocus();
    // Posted rather than sent, so the key goes through the message loop instead of straight to the
    // control's window procedure.
    PostMessageA(focus, WM_KEYDOWN, key, 1);
    PostMessageA(focus, WM_KEYUP, key, 0xC0000001);
}

std::vector<std::string> ItemTexts(HWND list) {
    std::vector<std::string> texts;
    auto count = SendMessageA(list, CB_GETCOUNT, 0, 0);
    for (LRESULT item = 0; item < count; ++item) {
        char text[256] = "";
        SendMessageA(list, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(text));
        texts.emplace_back(text);
    }
    return texts;
}

std::vector<int> ItemData(HWND list) {
    std::vector<int> data;
    auto count = SendMessageA(list, CB_GETCOUNT, 0, 0);
    for (LRESULT item = 0; item < count; ++item)
        data.push_back(static_cast<int>(SendMessageA(list, CB_GETITEMDATA, item, 0)));
    return data;
}

std::string SelectedText(HWND list) {
    auto item = SendMessageA(list, CB_GETCURSEL, 0, 0);
    // With no selection CB_GETCURSEL gives CB_ERR, and the result is an empty string instead of a
    // read of item -1.
    if (item == CB_ERR) return {};
    char text[256] = "";
    SendMessageA(list, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(text));
    return text;
}
