#include "ui/frmRemoveCars.h"

#include <commctrl.h>

#include <iterator>
#include <string>

#include "database/CarDatabase.h"
#include "database/CarTableEdits.h"
#include "operations/CarStoreRemoval.h"
#include "platform/Host.h"
#include "ui/CommandRunner.h"
#include "ui/Form.h"
#include "ui/Layout.h"
#include "ui/ListControls.h"

namespace {

constexpr char kCaption[] = "Remove Add-on Cars";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
constexpr int kClientWidthTwips = 5400, kClientHeightTwips = 3300;
constexpr TwipsRect kIntroduction{120, 120, 5160, 420};
constexpr TwipsRect kList{120, 600, 5160, 2040};
constexpr TwipsRect kRemove{3000, 2820, 1095, 375};
constexpr TwipsRect kClose{4185, 2820, 1095, 375};
constexpr ListColumn kColumns[] = {{"Car Name", 2160}, {"Author", 1500}, {"Replaces", 1200}};

constexpr char kIntroductionText[] =
    "Choose an add-on car to remove. Its files are deleted from Vantrell's car store; the game is not changed.";

class frmRemoveCars final : public Form {
public:
    explicit frmRemoveCars(HWND owner);
    ~frmRemoveCars();

    // Shows the dialog and handles events until it is closed; rethrows a
    // failure of the dialog's event handling.
    void ShowModal();
    bool AnyRemoved() const { return anyRemoved_; }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    HWND owner_;
    HWND lv_ = nullptr, cmdRemove_ = nullptr;
    Font font_ = ArialFont(8.25, dpi_);
    bool anyRemoved_ = false;

    void CreateControls();
    void FitColumnsBesideScrollBar();
    void FillList();
    int SelectedCar() const;
    void cmdRemove_Click();
    void RemoveSelectedCarIfAgreed();
    void Close();
};

frmRemoveCars::frmRemoveCars(HWND owner) : Form(ScreenDpi()), owner_(owner) {
    InitCommonControls();
    CreateFormWindow(this, {kRemoveCarsClassName, kCaption, kStyle, kExStyle, kClientWidthTwips, kClientHeightTwips},
                     owner);
    CreateControls();
    FillList();
}

frmRemoveCars::~frmRemoveCars() {
    if (IsWindow(window_)) DestroyWindow(window_);
}

// Created in the order Tab moves through them: the list, Remove, Close.
void frmRemoveCars::CreateControls() {
    AddChild("STATIC", kIntroductionText, SS_LEFT | SS_NOPREFIX, kIntroduction, 0, font_.get());
    lv_ = AddChild(WC_LISTVIEWA, "", WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, kList,
                   kRemoveCarsList, font_.get(), WS_EX_CLIENTEDGE);
    defaultFocus_ = lv_;
    cmdRemove_ = AddChild("BUTTON", "&Remove", WS_TABSTOP | BS_PUSHBUTTON, kRemove, kCmdRemove, font_.get());
    AddChild("BUTTON", "&Close", WS_TABSTOP | BS_PUSHBUTTON, kClose, kCmdRemoveClose, font_.get());
    AddListColumns(lv_, kColumns, dpi_);
    FitColumnsBesideScrollBar();
    EnableFullRowSelect(lv_);
}

// Pixels rounded up column by column can make the columns wider than the list
// once its scroll bar shows, and a needless horizontal bar then hides a row:
// the last column gives up the difference.
void frmRemoveCars::FitColumnsBesideScrollBar() {
    RECT client;
    GetClientRect(lv_, &client);
    int room = client.right - GetSystemMetrics(SM_CXVSCROLL);
    int last = static_cast<int>(std::size(kColumns)) - 1;
    for (int column = 0; column < last; ++column)
        room -= static_cast<int>(SendMessageA(lv_, LVM_GETCOLUMNWIDTH, column, 0));
    int width = static_cast<int>(SendMessageA(lv_, LVM_GETCOLUMNWIDTH, last, 0));
    if (width > room) SendMessageA(lv_, LVM_SETCOLUMNWIDTH, last, room);
}

// One row per add-on car, in car list order; its item data is the car's number.
void frmRemoveCars::FillList() {
    SendMessageA(lv_, LVM_DELETEALLITEMS, 0, 0);
    int row = 0;
    for (int k = 1; k <= gCars.Count(); ++k) {
        const CarEntry& car = gCars(k);
        if (!IsAddonCar(car)) continue;
        int added = AddListRow(lv_, row++, car.Name, k);
        SetListCell(lv_, added, 1, car.Author);
        SetListCell(lv_, added, 2, car.Base);
    }
    EnableWindow(cmdRemove_, FALSE);
}

// The car number of the selected row; 0 when no row is selected.
int frmRemoveCars::SelectedCar() const {
    auto row = SendMessageA(lv_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
    if (row < 0) return 0;
    return static_cast<int>(ListRowData(lv_, static_cast<int>(row)));
}

// Whatever the messages on the way, a control has the keyboard when they have
// gone; Remove, if it had it, is disabled after a removal, with no row selected.
void frmRemoveCars::cmdRemove_Click() {
    RemoveSelectedCarIfAgreed();
    TakeFocusBack();
}

void frmRemoveCars::RemoveSelectedCarIfAgreed() {
    int car = SelectedCar();
    if (car == 0) return;
    const CarEntry& entry = gCars(car);
    std::string user = PlaceholderUsingCar(car, gPlaceholders, gAppliedPlaceholders);
    if (!user.empty()) {
        Ask(window_,
            "\"" + entry.Name + "\" can't be removed: the placeholder " + user +
                " uses it.\r\n\r\nChoose another car for " + user + " in the main window and apply the change "
                "first.",
            kCaption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (Ask(window_, "Remove \"" + entry.Name + "\"? Its files are deleted from the car store.", kCaption,
            MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    int carsBefore = gCars.Count();
    std::string name = entry.Name;  // the entry goes with the car
    // One account of what happened: the car stayed, or it left the list and only its files are left over.
    RunCommandOver(
        window_,
        [&] {
            return gCars.Count() < carsBefore
                       ? "\"" + name + "\" was removed from the car list, but its files are still in the car store."
                       : "\"" + name + "\" could not be removed: the car list and the car store are as they were.";
        },
        [car] { RemoveAddonCar(car); });
    anyRemoved_ = anyRemoved_ || gCars.Count() < carsBefore;
    FillList();
}

void frmRemoveCars::ShowModal() { RunModalOver(owner_, lv_); }

void frmRemoveCars::Close() { closed_ = true; }

LRESULT frmRemoveCars::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (HIWORD(wParam) != BN_CLICKED) break;
            if (LOWORD(wParam) == kCmdRemove) cmdRemove_Click();
            if (LOWORD(wParam) == kCmdRemoveClose) Close();
            return 0;
        case WM_NOTIFY: {
            auto* change = reinterpret_cast<NMLISTVIEW*>(lParam);
            if (change->hdr.hwndFrom == lv_ && change->hdr.code == LVN_ITEMCHANGED && (change->uChanged & LVIF_STATE))
                EnableWindow(cmdRemove_, SelectedCar() != 0);
            return 0;
        }
        case DM_GETDEFID:
            return MAKELRESULT(IsWindowEnabled(cmdRemove_) ? kCmdRemove : kCmdRemoveClose, DC_HASDEFID);
        case WM_CLOSE:
            Close();
            return 0;
        case WM_CTLCOLORSTATIC:
            return LabelOverWindowFace(wParam);
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

}  // namespace

bool ShowRemoveCars(HWND owner) {
    frmRemoveCars form(owner);
    form.ShowModal();
    return form.AnyRemoved();
}
