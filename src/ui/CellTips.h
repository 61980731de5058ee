#pragma once
// A cell of a list view too narrow for its text shows the whole text in a
// tooltip; the columns keep their widths.
#include <windows.h>
#include <commctrl.h>

#include <string>

class CellTips {
public:
    // Tips for `list`, a child of `owner`, which passes its notifications on (Notified).
    void Attach(HWND owner, HWND list);
    // Answers the tip's request for the text of the cell under the pointer;
    // false when the notification is not the tip's.
    bool Notified(LPARAM notification);

    // The pointer moved over the list, to `point` in its client area.
    void PointerOverList(POINT point);

private:
    std::string CutCellText() const;

    HWND list_ = nullptr, tips_ = nullptr;
    int tipRow_ = -1, tipColumn_ = -1;  // the list cell under the pointer
    std::string tipText_;
};
