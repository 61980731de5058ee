#pragma once
// Window subclassing, list-view adjustments and the shell's "open".
#include <windows.h>

#include <string>

// The object behind a subclassed window: it sees every message first.
class WindowMessageHandler {
public:
    virtual ~WindowMessageHandler() = default;
    virtual LRESULT HandleWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// Puts SubclassProc in front of the window's procedure; the window properties
// "ObjectPointer" and "OldWindowProc" carry the object and the old procedure.
void HookWindow(HWND window, WindowMessageHandler* object);
// Gives the window back the procedure it had before HookWindow.
void UnhookWindow(HWND window);
LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The main window's system-menu entries.
constexpr UINT kAboutCommand = 1000;
constexpr UINT kRemoveCarsCommand = 1010;
constexpr UINT kCheckCarsCommand = 1020;

// The main window's load step: at the end of the system menu a separator,
// "&Remove Add-on Cars..." (1010), "&Check Car Folders..." (1020), a separator
// and "&About..." (1000), then the subclassing that lets the main object's
// HandleWindowMessage see the entries.
void AddSystemMenuEntries(HWND mainWindow, WindowMessageHandler* mainObject);
// Passes a message of a hooked window to the procedure it had before HookWindow.
LRESULT CallPreviousProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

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
// Asks the shell to open a file or an address; failures are not reported.
void ShellOpen(const std::string& target, const std::string& workingFolder);
