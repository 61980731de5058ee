#pragma once
// The variants dialog: a package whose folders hold the same file names asks
// which folder's files to take.
#include <windows.h>

#include <string>
#include <vector>

// Shows the dialog modally over the owner, naming the package and listing
// `folders` ("" stands for the package's top folder), the first selected.
// True with the index of the folder chosen on OK (or a double click); the
// close box, Esc and Cancel answer false.
bool ChooseVariant(HWND owner, const std::string& package, const std::vector<std::string>& folders, size_t& chosen);

// For finding the dialog and its controls from outside (tests).
constexpr char kVariantsClassName[] = "VantrellVariants";
enum VariantsControl : int { kVariantsList = 101, kVariantsOK = IDOK, kVariantsCancel = IDCANCEL };
constexpr char kTopFolderItem[] = "(the package's top folder)";
