#pragma once
// Small text helpers of the tests.
#include <windows.h>

#include <string>

// ASCII letters in lower case, for comparing paths whose case the system may change.
std::string Lower(std::string text);
// The number of CR LF line ends in the text.
int LineCount(const std::string& text);
// The text of a report list's cell.
std::string ListCellText(HWND list, int row, int column);
