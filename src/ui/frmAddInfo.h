#pragma once
// The car information dialog: asks for the name, author and placeholder of a
// car whose package carries no usable info block.
#include <windows.h>

#include <string>

struct CarInformation {
    std::string carName;  // txtCN, exactly as typed (the dialog refuses letters the ANSI code page lacks)
    std::string author;   // txtCAuthor, exactly as typed
    int placeholder = 0;  // item data of the selected cboReplaces item: an index into gPlaceholders
};

// Creates the dialog afresh (empty boxes, the list filled from the stock car
// table and gPlaceholders, its first item selected), shows it modally over the
// owner and waits until it is hidden. True when it ended with OK (bOKed); the
// close box, Esc and Cancel all answer False. The dialog is laid out for `dpi`
// pixels per inch; 0 means the screen's.
bool ShowAddInfo(HWND owner, CarInformation& information, int dpi = 0);

// For finding the dialog and its controls from outside (tests).
constexpr char kAddInfoClassName[] = "VantrellAddInfo";
enum AddInfoControl : int { kTxtCN = 101, kTxtCAuthor = 102, kCboReplaces = 103, kCmdOK = IDOK, kCmdCancel = IDCANCEL };
