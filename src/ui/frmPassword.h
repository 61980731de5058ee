#pragma once
// The password dialog: asks for the password of a package whose files are encrypted.
#include <windows.h>

#include <string>

// Shows the dialog modally over the owner, naming the package, until OK or
// Cancel. True with the password typed on OK; the close box, Esc and Cancel
// answer false. A failure of the dialog's own event handling comes out as the
// exception it was.
bool AskPackagePassword(HWND owner, const std::string& package, std::string& password);

// For finding the dialog and its controls from outside (tests).
constexpr char kPasswordClassName[] = "VantrellPassword";
enum PasswordControl : int { kPasswordBox = 101, kPasswordOK = IDOK, kPasswordCancel = IDCANCEL };
