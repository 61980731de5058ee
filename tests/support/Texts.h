#pragma once
// Small text helpers of the tests.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "ui/ListControls.h"

// Names that a Western ANSI code page cannot hold, in UTF-8: "Загрузки"
// (Downloads, a Russian system's folder) and the city "Łódź".
inline const std::string kDownloadsFolder =
    "\xD0\x97\xD0\xB0\xD0\xB3\xD1\x80\xD1\x83\xD0\xB7\xD0\xBA\xD0\xB8";
inline const std::string kLodz = "\xC5\x81\xC3\xB3" "d\xC5\xBA";

// ASCII letters in lower case, for comparing paths whose case the system may change.
std::string Lower(std::string text);
// The number of CR LF line ends in the text.
int LineCount(const std::string& text);

// A window's whole text, as a user reads it (a caption, a label, a box's line).
std::string TextOf(HWND window);
// Selects the row of a list view (and gives it the focus mark), as a click does.
void SelectListRow(HWND list, int row);

// Every row of a report list with three columns, read into a row type of three
// strings in column order.
template <typename Row>
std::vector<Row> ThreeColumnRows(HWND list) {
    std::vector<Row> rows;
    auto count = SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
    for (int row = 0; row < count; ++row)
        rows.push_back({ListCellText(list, row, 0), ListCellText(list, row, 1), ListCellText(list, row, 2)});
    return rows;
}
