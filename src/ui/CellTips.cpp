#include "ui/CellTips.h"

#include <windowsx.h>

#include "ui/ListControls.h"

namespace {

LRESULT CALLBACK ListPointerProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR tips) {
    if (message == WM_MOUSEMOVE)
        reinterpret_cast<CellTips*>(tips)->PointerOverList(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    return DefSubclassProc(list, message, wParam, lParam);
}

}  // namespace

void CellTips::Attach(HWND owner, HWND list) {
    list_ = list;
    tips_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0,
                            0, 0, owner, nullptr, GetModuleHandleA(nullptr), nullptr);
    TTTOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(list);
    tool.lpszText = LPSTR_TEXTCALLBACKA;
    SendMessageA(tips_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    SetWindowSubclass(list, ListPointerProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

bool CellTips::Notified(LPARAM notification) {
    auto* header = reinterpret_cast<NMHDR*>(notification);
    if (header->hwndFrom != tips_ || header->code != TTN_GETDISPINFOA) return false;
    tipText_ = CutCellText();
    reinterpret_cast<NMTTDISPINFOA*>(notification)->lpszText = tipText_.data();
    return true;
}

// A new cell under the pointer: the tip shown for the last one goes, and the
// next one asks for the new cell's text.
void CellTips::PointerOverList(POINT point) {
    LVHITTESTINFO hit{};
    hit.pt = point;
    SendMessageA(list_, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    int row = (hit.flags & LVHT_ONITEM) ? hit.iItem : -1, column = row < 0 ? -1 : hit.iSubItem;
    if (row == tipRow_ && column == tipColumn_) return;
    tipRow_ = row;
    tipColumn_ = column;
    SendMessageA(tips_, TTM_POP, 0, 0);
}

// The text of the cell under the pointer when its column cuts it; empty otherwise.
std::string CellTips::CutCellText() const {
    if (tipRow_ < 0) return {};
    std::string text = ListCellText(list_, tipRow_, tipColumn_);
    auto width = static_cast<int>(SendMessageA(list_, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text.c_str())));
    auto column = static_cast<int>(SendMessageA(list_, LVM_GETCOLUMNWIDTH, tipColumn_, 0));
    // The list leaves a margin on either side of a cell's text.
    int margins = 4 * GetSystemMetrics(SM_CXEDGE) + 4;
    return width + margins > column ? text : std::string();
}
