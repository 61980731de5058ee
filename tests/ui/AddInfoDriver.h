#pragma once
// Drives the modal car information dialog with real messages.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "support/DialogScript.h"
#include "support/Texts.h"

// Each step gets the open car information dialog (see DialogScript).
class AddInfoScript : public DialogScript {
public:
    explicit AddInfoScript(std::vector<std::function<void(HWND dialog)>> steps);
};

// The visible car information dialog, or nullptr.
HWND OpenAddInfo();
HWND Control(HWND dialog, int id);
// Sets a text box's text as typing would leave it.
void Type(HWND dialog, int id, const std::string& text);
// Posts a key press to the control that has the focus.
void PressKey(UINT key);
// The texts and item data of a drop-down list, in list order.
std::vector<std::string> ItemTexts(HWND list);
std::vector<int> ItemData(HWND list);
std::string SelectedText(HWND list);
