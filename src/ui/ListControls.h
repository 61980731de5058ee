#pragma once
// List views and combo boxes as the windows fill and read them.
#include <windows.h>

#include <string>

// Flat, unpressable column headers.
void FlattenColumnHeaders(HWND list);
// Clicking anywhere in a row selects the whole row.
void EnableFullRowSelect(HWND list);
// Inserts a row at `at` with the first column's text, carrying `data`; answers
// the row it was given.
int AddListRow(HWND list, int at, const std::string& text, LPARAM data);
// Sets the text of a further column of a row.
void SetListCell(HWND list, int row, int column, const std::string& text);
// The data a row carries.
LPARAM ListRowData(HWND list, int row);
// Adds an entry to a combo box's list, carrying `data`.
void AddComboEntry(HWND combo, const std::string& text, LPARAM data);
// The text of a cell, whole.
std::string ListCellText(HWND list, int row, int column);
// The selected row of a single-selection list; -1 when none is.
int SelectedListRow(HWND list);
// The row of `list` that a WM_NOTIFY's change has just selected; -1 for any
// other notification.
int NewlySelectedRow(LPARAM notification, HWND list);
