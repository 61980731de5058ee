#include "ui/frmMain.h"

#include <commctrl.h>
#include <shellapi.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "database/CarDatabase.h"
#include "database/DataFolder.h"
#include "game/GameInstall.h"
#include "operations/Apply.h"
#include "platform/Host.h"
#include "ui/AddCar.h"
#include "ui/CarChoice.h"
#include "ui/CellTips.h"
#include "ui/CommandRunner.h"
#include "ui/Form.h"
#include "ui/Layout.h"
#include "ui/LinkLine.h"
#include "ui/PackageHandOff.h"
#include "ui/PackageQueue.h"
#include "ui/SystemMenu.h"
#include "ui/frmAbout.h"
#include "ui/frmCheckCars.h"
#include "ui/frmRemoveCars.h"
#include "ui/frmStatus.h"
#include "ui/ListControls.h"

namespace {

constexpr char kClassName[] = "VantrellMain";
constexpr char kWebAddress[] = "https://vantrell.example/cars/";
constexpr char kWebName[] = "Vantrell Cars";
// The help text reads on into the web site's name, the link.
constexpr char kInfo[] =
    "Select a placeholder then select a new car using the dropdown menu for it. Add more cars that you download by "
    "using the Add Car button. To download more cars visit: Vantrell Cars";

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_APPWINDOW | WS_EX_CONTROLPARENT;
constexpr int kClientWidthTwips = 6930, kClientHeightTwips = 4845;

constexpr TwipsRect kPicture{0, 0, 1830, 4260};
constexpr TwipsRect kTitle{1920, 60, 3690, 285};
constexpr TwipsRect kList{1920, 420, 4935, 2595};
constexpr TwipsRect kInfoChoice{1920, 3180, 1485, 210};
constexpr TwipsRect kCarChoice{3420, 3120, 3435, 330};
constexpr TwipsRect kInfoPlace{1920, 3540, 4890, 630};
constexpr TwipsRect kRun{60, 4380, 1515, 375};
constexpr TwipsRect kAddCar{1680, 4380, 1035, 375};
constexpr TwipsRect kApply{4200, 4380, 1515, 375};
constexpr TwipsRect kClose{5820, 4380, 1035, 375};
constexpr int kLineLeftTwips = -60, kLineRightTwips = 7080, kLineTopTwips = 4260;
constexpr ListColumn kColumns[] = {{"Placeholder", 800}, {"Car Name", 1920}, {"Author", 1000}};
// The open drop-down's list: about twelve entries before it scrolls.
constexpr int kDropDownListTwips = 12 * 210;

constexpr COLORREF kTitleColour = RGB(192, 0, 0);

// Posted to add the packages that waited, once nothing else runs.
constexpr UINT kAddWaitingPackages = WM_APP + 1;

class frmMain final : public Form {
public:
    explicit frmMain(int dpi) : Form(dpi) {}
    ~frmMain() {
        if (window_) DestroyWindow(window_);
    }

    void Load();
    void FillList();
    void Show();
    void FillCarChoices(int row);
    void RefreshCarChoices();
    void AddPackagesAfter(const std::vector<std::string>& first);

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    HWND AddLabel(const char* text, const TwipsRect& place, int id, HFONT font, DWORD pointer);
    void AddRow(int placeholder);
    void ShowRowCar(int row, int car);
    int PlaceholderOfRow(int row) const;
    void CarChosen();
    void OnCommand(int id, int code);
    bool OnSystemCommand(WPARAM command);
    void SetCommandsEnabled(bool enabled);
    bool MayClose();
    void Close();
    void AddWaitingPackages();
    void TellPackagesNotAdded();
    void ShowCarNumbersAgain();
    void Paint();

    HWND lv_ = nullptr, cboCar_ = nullptr;
    HWND cmdRun_ = nullptr, cmdAddCar_ = nullptr, cmdApply_ = nullptr, cmdClose_ = nullptr;
    HWND lblTitle_ = nullptr, lblInfo2_ = nullptr, lnkInfo_ = nullptr, imgLeft_ = nullptr;
    Font titleFont_, textFont_;
    ScopedGdiObject<HBITMAP> picture_;
    CellTips cellTips_;
    bool choicesOpen_ = false;  // the drop-down was enabled by a first row selection
    CommandRunner commands_;
    PackageQueue packages_;
    std::string programFolder_;  // the one a second start looks for
};

std::unique_ptr<frmMain> gForm;

void frmMain::Load() {
    InitCommonControls();
    CreateFormWindow(this, {kClassName, "Vantrell", kStyle, kExStyle, kClientWidthTwips, kClientHeightTwips, "VANTRELL"},
                     nullptr);
    packages_.Attach(window_, kAddWaitingPackages);
    commands_ = CommandRunner(window_, [this](bool enabled) { SetCommandsEnabled(enabled); },
                              [this] { packages_.RemindWhenAnythingWaits(); });
    picture_ = ScopedGdiObject<HBITMAP>(static_cast<HBITMAP>(
        LoadImageA(GetModuleHandleA(nullptr), "IMGLEFT", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));

    titleFont_ = ArialFont(12, dpi_, true);
    textFont_ = ArialFont(8.25, dpi_);

    // Created in focus order: the tab order follows it.
    lv_ = AddChild(WC_LISTVIEWA, "", WS_TABSTOP | WS_GROUP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, kList,
                   kMainList, textFont_.get(), WS_EX_CLIENTEDGE);
    defaultFocus_ = lv_;
    TwipsRect choiceBox = kCarChoice;
    choiceBox.height += kDropDownListTwips;
    cboCar_ = AddChild("COMBOBOX", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, choiceBox,
                       kMainCarChoice, textFont_.get());
    EnableWindow(cboCar_, FALSE);
    cmdRun_ = AddChild("BUTTON", "&Run NFS HP2", WS_TABSTOP | BS_PUSHBUTTON, kRun, kMainRun, textFont_.get());
    cmdAddCar_ = AddChild("BUTTON", "A&dd Car", WS_TABSTOP | BS_PUSHBUTTON, kAddCar, kMainAddCar, textFont_.get());
    cmdApply_ = AddChild("BUTTON", "&Apply Changes", WS_TABSTOP | BS_PUSHBUTTON, kApply, kMainApply,
                         textFont_.get());
    cmdClose_ = AddChild("BUTTON", "&Close", WS_TABSTOP | BS_PUSHBUTTON, kClose, kMainClose, textFont_.get());

    // The picture and the title take pointer moves themselves (SS_NOTIFY); over
    // the window's background and the info texts the link loses its underline.
    imgLeft_ = AddChild("STATIC", "", SS_OWNERDRAW | SS_NOTIFY, kPicture, kMainPicture, nullptr);
    lblTitle_ = AddLabel("Vantrell", kTitle, kMainTitle, titleFont_.get(), SS_NOTIFY);
    lblInfo2_ = AddLabel("Car for Placeholder: ", kInfoChoice, kMainInfoChoice, textFont_.get(), 0);
    KeepBoxesClearOfLabels({lblInfo2_}, {cboCar_});
    lnkInfo_ = AddLinkLine(kInfo, kWebName, kInfoPlace, kMainLink, textFont_.get());

    AddListColumns(lv_, kColumns, dpi_);
    cellTips_.Attach(window_, lv_);

    FlattenColumnHeaders(lv_);
    EnableFullRowSelect(lv_);
    AddSystemMenuEntries(window_);
    AcceptDroppedFiles(window_, true);
    programFolder_ = gAppDir;
    ListenForPackages(window_, programFolder_);
}

// A one-line label sized to its text; `pointer` is SS_NOTIFY for one that
// takes the pointer's moves itself, 0 for one that lets them through to the window.
HWND frmMain::AddLabel(const char* text, const TwipsRect& place, int id, HFONT font, DWORD pointer) {
    HWND label = AddChild("STATIC", text, SS_LEFTNOWORDWRAP | SS_NOPREFIX | pointer, place, id, font);
    FitLabelToText(label);
    return label;
}

// The list redraws once, not after every row it is given.
void frmMain::FillList() {
    SendMessageA(lv_, WM_SETREDRAW, FALSE, 0);
    for (int j = 1; j <= gPlaceholders.Count(); ++j) AddRow(j);
    SendMessageA(lv_, WM_SETREDRAW, TRUE, 0);
}

// The row's item data is its key: the placeholder's index in gPlaceholders.
void frmMain::AddRow(int placeholder) {
    int row = AddListRow(lv_, placeholder - 1, gPlaceholders(placeholder).Folder, placeholder);
    ShowRowCar(row, gPlaceholders(placeholder).CarIndex);
}

void frmMain::ShowRowCar(int row, int car) {
    const CarEntry& entry = gCars(car);
    SetListCell(lv_, row, 1, entry.Name);
    SetListCell(lv_, row, 2, entry.Author);
}

void frmMain::Show() {
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
    SetFocus(lv_);
}

int frmMain::PlaceholderOfRow(int row) const { return static_cast<int>(ListRowData(lv_, row)); }

void frmMain::FillCarChoices(int row) {
    choicesOpen_ = true;
    if (!commands_.Busy()) EnableWindow(cboCar_, TRUE);
    FillCarChoiceBox(cboCar_, textFont_.get(), ListCellText(lv_, row, 0), gPlaceholders(PlaceholderOfRow(row)).CarIndex);
}

void frmMain::RefreshCarChoices() {
    int row = SelectedListRow(lv_);
    if (choicesOpen_ && row >= 0) FillCarChoices(row);
}

// The packages of a start-up come before those that arrived while it ran.
void frmMain::AddPackagesAfter(const std::vector<std::string>& first) {
    packages_.AddFirst(first);
    AddWaitingPackages();
}

// Each package in turn, as if picked in Add Car's file dialog.
void frmMain::AddWaitingPackages() {
    if (commands_.Busy() || !IsWindowEnabled(window_) || !packages_.AnythingWaits()) return;
    PackageQueue::Taken taken = packages_.Take();
    commands_.Run("Adding the car failed.", [this, &taken] {
        if (AddPackages(window_, taken.packages, taken.refusals)) RefreshCarChoices();
    });
}

// Packages that arrived while the player was closing the window are named,
// not dropped unseen.
void frmMain::TellPackagesNotAdded() {
    if (packages_.AnythingWaits()) AskUtf8(window_, packages_.NotAddedText(), "Add Car", MB_OK | MB_ICONEXCLAMATION);
}

// The system menu's own entries, all in this one place: each runs as a
// command. False for the system's entries.
bool frmMain::OnSystemCommand(WPARAM command) {
    if (command == kAboutCommand)
        commands_.Run("The About box could not be shown.", [this] { ShowAboutBox(window_); });
    else if (command == kRemoveCarsCommand)
        commands_.Run("Removing the car failed.", [this] {
            if (ShowRemoveCars(window_)) ShowCarNumbersAgain();
        });
    else if (command == kCheckCarsCommand)
        commands_.Run("Checking the car folders failed.", [this] { ShowCheckCars(window_); });
    else
        return false;
    return true;
}

// After a removal the cars have new numbers: every row and the drop-down show them afresh.
void frmMain::ShowCarNumbersAgain() {
    auto rows = static_cast<int>(SendMessageA(lv_, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) ShowRowCar(row, gPlaceholders(PlaceholderOfRow(row)).CarIndex);
    RefreshCarChoices();
}

void frmMain::CarChosen() {
    auto entry = SendMessageA(cboCar_, CB_GETCURSEL, 0, 0);
    int row = SelectedListRow(lv_);
    if (row < 0) {
        // No placeholder to give the car to: the pick must not look applied.
        SendMessageA(cboCar_, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        return;
    }
    if (entry == CB_ERR) return;
    auto car = static_cast<short>(SendMessageA(cboCar_, CB_GETITEMDATA, entry, 0));
    if (ChooseCar(PlaceholderOfRow(row), car)) ShowRowCar(row, car);
}

// The control that had the focus when a command began has it again when the
// command ends, if it can take it.
void frmMain::SetCommandsEnabled(bool enabled) {
    if (!enabled) KeepFocusWhileDisabled();
    for (HWND control : {lv_, cmdRun_, cmdAddCar_, cmdApply_, cmdClose_}) EnableWindow(control, enabled);
    EnableWindow(cboCar_, enabled && choicesOpen_);
    for (UINT entry : {static_cast<UINT>(SC_CLOSE), kRemoveCarsCommand, kCheckCarsCommand, kAboutCommand})
        EnableMenuItem(GetSystemMenu(window_, FALSE), entry, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    // The pointer shows that nothing can be dropped while a command runs.
    AcceptDroppedFiles(window_, enabled);
    if (enabled) TakeFocusBack();
}

// True when the window may go: pending changes were applied or dropped.
bool frmMain::MayClose() {
    bool mayClose = false;
    commands_.Run("Applying changes failed; the window stays open.", [this, &mayClose] {
        if (HasPendingChanges()) {
            int answer = Ask(window_, "Do you want to apply changes before closing?", "Close",
                             MB_YESNOCANCEL | MB_ICONQUESTION);
            if (answer == IDCANCEL) return;
            if (answer == IDYES) ApplyChanges();
        }
        mayClose = true;
    });
    return mayClose;
}

void frmMain::Close() { DestroyWindow(window_); }

void frmMain::OnCommand(int id, int code) {
    switch (id) {
        case kMainCarChoice:
            if (code == CBN_SELCHANGE) CarChosen();
            break;
        case kMainLink:
            if (code == STN_CLICKED) TheHost().ShellOpen(kWebAddress, "");
            break;
        case kMainRun:
            if (code == BN_CLICKED) commands_.Run("Applying changes failed; the game was not started.", RunGame);
            break;
        case kMainAddCar:
            if (code == BN_CLICKED)
                commands_.Run("Adding the car failed.", [this] {
                    if (AddCar(window_)) RefreshCarChoices();
                });
            break;
        case kMainApply:
            if (code == BN_CLICKED) commands_.Run("Applying changes failed.", ApplyChanges);
            break;
        case kMainClose:
            if (code == BN_CLICKED) SendMessageA(window_, WM_CLOSE, 0, 0);
            break;
    }
}

void frmMain::Paint() {
    ScopedPaint dc(window_);
    DrawShadowLine(dc.get(), TwipsToPixels(kLineLeftTwips, dpi_), TwipsToPixels(kLineRightTwips, dpi_),
                   TwipsToPixels(kLineTopTwips, dpi_));
}

LRESULT frmMain::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_SYSCOMMAND:
            // About answers 1, as the entry always did.
            if (OnSystemCommand(wParam)) return wParam == kAboutCommand;
            break;
        case WM_NOTIFY: {
            if (cellTips_.Notified(lParam)) return 0;
            if (int row = NewlySelectedRow(lParam, lv_); row >= 0) FillCarChoices(row);
            return 0;
        }
        case WM_CTLCOLORSTATIC: {
            auto dc = reinterpret_cast<HDC>(wParam);
            auto label = reinterpret_cast<HWND>(lParam);
            SetBkMode(dc, TRANSPARENT);
            if (label == lblTitle_) SetTextColor(dc, kTitleColour);
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        case WM_DRAWITEM: {
            auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            if (item->hwndItem == imgLeft_ && picture_.IsValid()) DrawStretched(*item, picture_.get());
            return TRUE;
        }
        case WM_PAINT:
            Paint();
            return 0;
        case WM_MOUSEMOVE:
            PointerLeftLink(lnkInfo_);
            return 0;
        case DM_GETDEFID:
            return FocusedButtonAsDefault({cmdRun_, cmdAddCar_, cmdApply_, cmdClose_});
        case WM_DROPFILES:
            packages_.FilesDropped(reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_COPYDATA:
            return packages_.HandedOver(*reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        case kAddWaitingPackages:
            AddWaitingPackages();
            return 0;
        case WM_CLOSE:
            if (!MayClose()) return 0;
            TellPackagesNotAdded();
            Close();
            return 0;
        case WM_QUERYENDSESSION:
            // Another program may still cancel the shutdown: the window stays
            // until the session really ends.
            return MayClose();
        case WM_ENDSESSION:
            if (wParam) Close();
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY:
            StopListeningForPackages(window_, programFolder_);
            SetStatusOwner(nullptr);
            window_ = nullptr;
            return 0;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

}  // namespace

void RunWindowStage(int dpi) {
    DestroyStatusWindow();
    gForm.reset();
    auto form = std::make_unique<frmMain>(dpi ? dpi : ScreenDpi());
    form->Load();
    gForm = std::move(form);
    gForm->FillList();
    SetStatusOwner(gForm->Window());
    gForm->Show();
}

HWND MainWindowHandle() { return gForm ? gForm->Window() : nullptr; }

void RethrowMainWindowFailure() {
    if (gForm) gForm->RethrowFailure();
}

void AddPackagesToMainWindow(const std::vector<std::string>& packages) {
    if (gForm) gForm->AddPackagesAfter(packages);
}
