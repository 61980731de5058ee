// The windows vantrell.exe makes at start, and nothing else: a notice with a
// line of text, shown and destroyed, then a main window with a list of 24 rows
// in three columns, a drop-down list, four buttons, a picture and four labels.
// Its icon and manifest are the program's. No registry, no files, no database. The start-up benchmark's second floor:
// what the same windows cost under the same Wine.
#include <windows.h>
#include <commctrl.h>

#include <string>

namespace {

// Register and every CreateWindowExA call find their class by these names, so a name here and its
// use must match.
constexpr char kMainClass[] = "BenchSameWindows";
constexpr char kNoticeClass[] = "BenchSameWindowsNotice";

// Only the main window's end ends the program, not the notice's.
LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

// The width and height passed in are system metric indices, not pixels. The icon is the
// executable's resource named "VANTRELL", and LR_SHARED leaves it owned by the system, so nothing
// frees it.
HICON Icon(HINSTANCE instance, int width, int height) {
    return static_cast<HICON>(
        LoadImageA(instance, "VANTRELL", IMAGE_ICON, GetSystemMetrics(width), GetSystemMetrics(height), LR_SHARED));
}

void Register(const char* name, WNDPROC procedure, HINSTANCE instance, bool withIcon) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    // Only the main window's class carries the icons; the notice class gets none.
    if (withIcon) {
        windowClass.hIcon = Icon(instance, SM_CXICON, SM_CYICON);
        windowClass.hIconSm = Icon(instance, SM_CXSMICON, SM_CYSMICON);
    }
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = name;
    RegisterClassExA(&windowClass);
}

// A negative height asks for a character height of that many pixels, not a cell height.
HFONT Arial(int pixels, bool bold = false) {
    return CreateFontA(-pixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0,
                       DEFAULT_QUALITY, 0, "Arial");
}

// The box gives left, top, right and bottom, turned here into width and height: for example, {128,
// 28, 457, 201} becomes a control 329 by 173 pixels. WM_SETFONT with FALSE sets the font without
// redrawing the control, and one font may be shared by many controls.
HWND Child(HWND parent, const char* kind, const char* text, DWORD style, RECT box, HFONT font, DWORD exStyle = 0) {
    HWND control = CreateWindowExA(exStyle, kind, text, WS_CHILD | WS_VISIBLE | style, box.left, box.top,
                                   box.right - box.left, box.bottom - box.top, parent, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

// SW_SHOWNA shows the notice without activating it, and UpdateWindow paints it at once, so its
// creation and drawing are paid in full before it is destroyed. Its class uses DefWindowProcA, so
// destroying it posts no quit message.
void ShowAndDestroyNotice(HINSTANCE instance, HFONT font) {
    HWND notice = CreateWindowExA(WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW, kNoticeClass, "", WS_POPUP | WS_DLGFRAME,
                                  352, 364, 320, 40, nullptr, nullptr, instance, nullptr);
    Child(notice, "STATIC", "Checking for NFS HP2 CD...", SS_CENTER, RECT{0, 8, 320, 22}, font);
    ShowWindow(notice, SW_SHOWNA);
    UpdateWindow(notice);
    DestroyWindow(notice);
}

void AddRows(HWND list) {
    const char* headings[] = {"Placeholder", "Car Name", "Author"};
    for (int column = 0; column < 3; ++column) {
        LVCOLUMNA description{};
        description.mask = LVCF_TEXT | LVCF_WIDTH;
        description.cx = 100;
        description.pszText = const_cast<char*>(headings[column]);
        SendMessageA(list, LVM_INSERTCOLUMNA, column, reinterpret_cast<LPARAM>(&description));
    }
    // Redrawing is switched off while the 24 rows go in and switched back on afterwards, so the
    // list is not repainted after each insert.
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    for (int row = 0; row < 24; ++row) {
        std::string text = "car" + std::to_string(row);
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        // The string lives until the end of this pass of the loop, which is long enough for the
        // synchronous SendMessageA calls that use it.
        item.pszText = text.data();
        SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        // The same item is reused with iSubItem 1 and then 2, so the row's own text, such as
        // "car5", also fills the second and third columns.
        for (item.iSubItem = 1; item.iSubItem < 3; ++item.iSubItem)
            SendMessageA(list, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    }
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // The common controls must be initialized before the list view class can be created.
    InitCommonControls();
    Register(kNoticeClass, DefWindowProcA, instance, false);
    Register(kMainClass, MainProc, instance, true);
    HFONT text = Arial(11), title = Arial(16, true);
    ShowAndDestroyNotice(instance, text);

    HWND window = CreateWindowExA(WS_EX_DLGMODALFRAME | WS_EX_APPWINDOW | WS_EX_CONTROLPARENT, kMainClass, "Same",
                                  WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 278, 200, 468, 352,
                                  nullptr, nullptr, instance, nullptr);
    HWND list = Child(window, WC_LISTVIEWA, "", WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL, RECT{128, 28, 457, 201},
                      text, WS_EX_CLIENTEDGE);
    // For a drop-down list, the height given includes the open list: here 190 pixels, from 208 to
    // 398.
    Child(window, "COMBOBOX", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, RECT{228, 208, 457, 398},
          text);
    const char* buttons[] = {"&Run NFS HP2", "A&dd Car", "&Apply Changes", "&Close"};
    // Button i spans from 4 + 115i to 104 + 115i, which makes each button 100 pixels wide; the
    // last one, i = 3, runs from 349 to 449.
    for (int i = 0; i < 4; ++i)
        Child(window, "BUTTON", buttons[i], WS_TABSTOP | BS_PUSHBUTTON, RECT{4 + i * 115, 292, 104 + i * 115, 317},
              text);
    // The owner-drawn static control stands in for the picture; MainProc leaves its drawing to the
    // default handling.
    Child(window, "STATIC", "", SS_OWNERDRAW, RECT{0, 0, 122, 284}, text);
    Child(window, "STATIC", "Vantrell", SS_NOTIFY, RECT{128, 4, 374, 23}, title);
    Child(window, "STATIC", "Car for Placeholder: ", SS_NOTIFY, RECT{128, 212, 227, 226}, text);
    Child(window, "STATIC", "Select a placeholder then select a new car using the dropdown menu for it.", SS_NOTIFY,
          RECT{128, 236, 454, 278}, text);
    Child(window, "STATIC", "Vantrell Cars", SS_NOTIFY, RECT{328, 264, 419, 278}, text);
    AddRows(list);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    // Focus is set after the window is shown so that the list takes the keyboard.
    SetFocus(list);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
