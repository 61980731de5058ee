/*
 * Runs a modal dialog that checks the car folders, lists each one that differs and repairs them on
 * request. ShowModal posts kStartCheck before entering the modal loop, so RunCheck starts from the
 * dialog's own message handling once it shows. CheckCarFolders calls KeepChecking between reads;
 * that lets queued events through, so a Close click can set stopRequested_ and end the check
 * early. Findings fill both the list and differing_, row for row, and Repair hands differing_ to
 * RepairCarFolders and then checks again. The flags checking_ and repairing_ decide whether Close
 * ends the dialog, only asks the check to stop, or is ignored.
 */
#include "ui/frmCheckCars.h"

#include <commctrl.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "database/CarDatabase.h"
#include "operations/CarFolderCheck.h"
#include "operations/CarFolderComparison.h"
#include "platform/Host.h"
#include "ui/CheckWording.h"
#include "ui/CommandRunner.h"
#include "ui/Form.h"
#include "ui/Layout.h"
#include "ui/ListControls.h"

namespace {

constexpr char kCaption[] = "Check Car Folders";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
constexpr int kClientWidthTwips = 6600, kClientHeightTwips = 3900;
constexpr TwipsRect kSummary{120, 120, 6360, 420};
constexpr TwipsRect kList{120, 600, 6360, 2640};
constexpr TwipsRect kRepair{4200, 3405, 1095, 375};
// Width is the third value: Repair ends at 4200+1095=5295, 90 twips before Close, and Close ends
// at 5385+1095=6480, the list's right edge (120+6360).
constexpr TwipsRect kClose{5385, 3405, 1095, 375};
constexpr ListColumn kColumns[] = {{"Placeholder", 1050}, {"Car Name", 2160}, {"What Differs", 2880}};
// Posted once the dialog shows: the check runs from the dialog's own events.
constexpr UINT kStartCheck = WM_APP;

class frmCheckCars final : public Form {
public:
    explicit frmCheckCars(HWND owner);
    ~frmCheckCars();

    void ShowModal();
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    HWND owner_;
    HWND lblSummary_ = nullptr, lv_ = nullptr, cmdRepair_ = nullptr, cmdClose_ = nullptr;
    // The Form base is built first with ScreenDpi(), so dpi_ already holds a value when this font
    // is made.
    Font font_ = ArialFont(8.25, dpi_);
    std::vector<CarFolderFinding> differing_;  // the listed rows
    bool checking_ = false, repairing_ = false, stopRequested_ = false;
    std::optional<EventGate> events_;  // while a check runs: a click gets through between reads

    void CreateControls();
    void RunCheck();
    bool KeepChecking();
    void ShowFindings(const std::vector<CarFolderFinding>& findings);
    void AddRow(const CarFolderFinding& finding);
    void cmdRepair_Click();
    void Close();
};

frmCheckCars::frmCheckCars(HWND owner) : Form(ScreenDpi()), owner_(owner) {
    InitCommonControls();
    CreateFormWindow(this, {kCheckCarsClassName, kCaption, kStyle, kExStyle, kClientWidthTwips, kClientHeightTwips},
                     owner);
    CreateControls();
}

frmCheckCars::~frmCheckCars() {
    if (IsWindow(window_)) DestroyWindow(window_);
}

// Created in the order Tab moves through them: the list, Repair, Close.
void frmCheckCars::CreateControls() {
    lblSummary_ = AddChild("STATIC", "", SS_LEFT | SS_NOPREFIX, kSummary, kCheckCarsSummary, font_.get());
    lv_ = AddChild(WC_LISTVIEWA, "", WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
                   kList, kCheckCarsList, font_.get(), WS_EX_CLIENTEDGE);
    cmdRepair_ = AddChild("BUTTON", "&Repair", WS_TABSTOP | BS_PUSHBUTTON, kRepair, kCmdRepair, font_.get());
    cmdClose_ = AddChild("BUTTON", "&Close", WS_TABSTOP | BS_PUSHBUTTON, kClose, kCmdCheckClose, font_.get());
    EnableWindow(cmdRepair_, FALSE);
    AddListColumns(lv_, kColumns, dpi_);
    EnableFullRowSelect(lv_);
}

void frmCheckCars::ShowModal() {
    // Posted rather than called, so the check runs only once RunModalOver has shown the dialog and
    // is pumping its messages.
    PostMessageA(window_, kStartCheck, 0, 0);
    RunModalOver(owner_, cmdClose_);
}

// Checks every folder and lists what differs; stopped by Close, the dialog goes.
void frmCheckCars::RunCheck() {
    checking_ = true;
    EnableWindow(cmdRepair_, FALSE);
    // The list and differing_ are emptied together because AddRow uses differing_'s size as the
    // next row index.
    SendMessageA(lv_, LVM_DELETEALLITEMS, 0, 0);
    differing_.clear();
    SetWindowTextA(lblSummary_, "Checking the car folders...");
    // A fresh gate for each check, including the one that follows a repair.
    events_.emplace();
    std::optional<std::vector<CarFolderFinding>> findings = CheckCarFolders([this] { return KeepChecking(); });
    checking_ = false;
    // No result at all means the check did not finish; the dialog closes instead of listing
    // anything.
    if (!findings) {
        closed_ = true;
        return;
    }
    ShowFindings(*findings);
}

bool frmCheckCars::KeepChecking() {
    // This is where a Close click can be handled mid-check; Close then sets stopRequested_, which
    // is read straight after.
    events_->LetThrough();
    return !stopRequested_;
}

void frmCheckCars::ShowFindings(const std::vector<CarFolderFinding>& findings) {
    for (const CarFolderFinding& finding : findings) AddRow(finding);
    int count = gAppliedPlaceholders.Count();
    std::string summary = findings.empty() ? AllFoldersHoldText(count)
                                           : SomeFoldersDifferText(static_cast<int>(findings.size()), count);
    SetWindowTextA(lblSummary_, summary.c_str());
    EnableWindow(cmdRepair_, !findings.empty());
    SetFocus(findings.empty() ? cmdClose_ : cmdRepair_);
}

// The row's item data is the placeholder's index.
void frmCheckCars::AddRow(const CarFolderFinding& finding) {
    const PlaceholderEntry& record = gAppliedPlaceholders(finding.placeholder);
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    // Rows are appended in the order they arrive, so row n always matches differing_[n].
    item.iItem = static_cast<int>(differing_.size());
    item.pszText = const_cast<char*>(record.Folder.c_str());
    item.lParam = finding.placeholder;
    int row = static_cast<int>(SendMessageA(lv_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    const std::string& car = gCars(record.CarIndex).Name;
    const std::string what = DescribeFinding(finding.game, finding.keptCopy);
    // Column 0 already holds the folder from the insert; columns 1 and 2 get the car name and the
    // description.
    for (auto [column, text] : {std::pair{1, &car}, std::pair{2, &what}}) {
        LVITEMA cell{};
        cell.iSubItem = column;
        cell.pszText = const_cast<char*>(text->c_str());
        SendMessageA(lv_, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&cell));
    }
    differing_.push_back(finding);
}

// Nothing stops a repair once begun: each folder is rebuilt whole or left as it was.
void frmCheckCars::cmdRepair_Click() {
    // Events let through during a check can still reach this handler, so clicks during a check or
    // repair are dropped here.
    if (differing_.empty() || checking_ || repairing_) return;
    repairing_ = true;
    EnableWindow(cmdRepair_, FALSE);
    EnableWindow(cmdClose_, FALSE);
    RunCommandOver(window_, [] { return "Repairing the car folders failed."; }, [this] { RepairCarFolders(differing_); });
    repairing_ = false;
    EnableWindow(cmdClose_, TRUE);
    // The check runs again even after a failed repair, so the list shows what still differs.
    RunCheck();
}

void frmCheckCars::Close() {
    if (repairing_) return;
    stopRequested_ = true;
    // During a check this only asks it to stop; RunCheck then sets closed_ once CheckCarFolders
    // returns without findings.
    if (!checking_) closed_ = true;
}

LRESULT frmCheckCars::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kStartCheck:
            RunCheck();
            return 0;
        case WM_COMMAND:
            if (HIWORD(wParam) != BN_CLICKED) break;
            if (LOWORD(wParam) == kCmdRepair) cmdRepair_Click();
            if (LOWORD(wParam) == kCmdCheckClose) Close();
            return 0;
        case DM_GETDEFID:
            // Enter presses Repair whenever it is enabled, that is, while differing folders are
            // listed and no check or repair runs; otherwise it presses Close.
            return MAKELRESULT(IsWindowEnabled(cmdRepair_) ? kCmdRepair : kCmdCheckClose, DC_HASDEFID);
        case WM_CLOSE:
            Close();
            return 0;
        case WM_CTLCOLORSTATIC:
            return LabelOverWindowFace(wParam);
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

}  // namespace

void ShowCheckCars(HWND owner) {
    frmCheckCars form(owner);
    form.ShowModal();
}
