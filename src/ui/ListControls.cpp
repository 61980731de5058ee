/*
 * Thin wrappers that send list-view and combo-box messages with their item structures filled in,
 * so callers pass rows, columns, text and data directly. The LPARAM a row or combo entry carries
 * belongs to the caller and is handed back unchanged.
 */
#include "ui/ListControls.h"

#include <commctrl.h>

void FlattenColumnHeaders(HWND list) {
    auto header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    LONG style = GetWindowLongA(header, GWL_STYLE) ^ HDS_BUTTONS;
    if (style == 0) return;
    SetWindowLongA(header, GWL_STYLE, style);
    // SWP_FRAMECHANGED makes the list apply the header's new style now, without moving, sizing or
    // reordering it.
    SetWindowPos(list, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

void EnableFullRowSelect(HWND list) {
    auto style = static_cast<DWORD>(SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    if (style & LVS_EX_FULLROWSELECT) return;
    // The mask in wParam limits the change to this one bit, so the list's other extended styles
    // stay as they are.
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
}

int AddListRow(HWND list, int at, const std::string& text, LPARAM data) {
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = at;
    item.pszText = const_cast<char*>(text.c_str());
    item.lParam = data;
    // Answers the index the list gave the row, which can differ from `at` (a position past the end
    // appends), or -1 when insertion fails.
    return static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

void SetListCell(HWND list, int row, int column, const std::string& text) {
    LVITEMA cell{};
    cell.iSubItem = column;
    cell.pszText = const_cast<char*>(text.c_str());
    SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
}

LPARAM ListRowData(HWND list, int row) {
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    return item.lParam;
}

void AddComboEntry(HWND combo, const std::string& text, LPARAM data) {
    LRESULT entry = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(entry), data);
}

std::string ListCellText(HWND list, int row, int column) {
    std::string text(256, '\0');
    for (;;) {
        LVITEMA item{};
        item.iSubItem = column;
        item.pszText = text.data();
        item.cchTextMax = static_cast<int>(text.size());
        auto length = static_cast<std::size_t>(
            SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)));
        // A text that filled the buffer may have been cut: read it again with more room.
        if (length + 1 < text.size()) return text.substr(0, length);
        // A 300-character text first comes back as 255 characters, which fills the 256-character
        // buffer; the buffer doubles to 512, and the next read returns all 300.
        text.resize(text.size() * 2);
    }
}

int SelectedListRow(HWND list) {
    return static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

int NewlySelectedRow(LPARAM notification, HWND list) {
    auto* change = reinterpret_cast<const NMLISTVIEW*>(notification);
    // The && order matters: uChanged and the states are read only once the code shows the
    // notification carries an NMLISTVIEW. Requiring the old state to be unselected skips changes
    // to a row that was already selected.
    bool selected = change->hdr.hwndFrom == list && change->hdr.code == LVN_ITEMCHANGED &&
                    (change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED) &&
                    !(change->uOldState & LVIS_SELECTED);
    return selected ? change->iItem : -1;
}
