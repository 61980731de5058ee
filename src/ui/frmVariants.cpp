/*
 * Asks the user which of a package's folders supplies the car's files, shown as a modal list with
 * the first folder selected. The constructor fills the list in the order of `folders`.
 * HandleMessage turns OK, Enter or a double click into cmdOK_Click, which records the selected
 * index, and turns Cancel or the close box into a plain close. ChooseVariant reads okayed_ and
 * chosen_ after the run ends.
 */
#include "ui/frmVariants.h"

#include "ui/Form.h"
#include "ui/Layout.h"

namespace {

constexpr char kCaption[] = "Choose a Variant";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
constexpr int kClientWidthTwips = 4800, kClientHeightTwips = 3300;
constexpr TwipsRect kQuestion{120, 120, 4560, 840};
constexpr TwipsRect kList{120, 1020, 4560, 1680};
constexpr TwipsRect kOK{2520, 2805, 1035, 375};
constexpr TwipsRect kCancel{3645, 2805, 1035, 375};

class frmVariants final : public Form {
public:
    frmVariants(HWND owner, const std::string& package, const std::vector<std::string>& folders);
    ~frmVariants();

    void ShowModal() { RunModalOver(owner_, lstFolders_); }
    bool OKed() const { return okayed_; }
    // The index of the chosen folder in the caller's `folders` vector; it only has meaning when
    // OKed() is true.
    size_t Chosen() const { return chosen_; }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    HWND owner_;
    HWND lstFolders_ = nullptr;
    Font font_ = ArialFont(8.25, dpi_);
    bool okayed_ = false;
    size_t chosen_ = 0;

    void cmdOK_Click();
};

frmVariants::frmVariants(HWND owner, const std::string& package, const std::vector<std::string>& folders)
    : Form(ScreenDpi()), owner_(owner) {
    CreateFormWindow(this, {kVariantsClassName, kCaption, kStyle, kExStyle, kClientWidthTwips, kClientHeightTwips},
                     owner);
    std::string question = "The folders of \"" + package +
                           "\" hold different versions of the same files. Choose the folder whose files make the car "
                           "(files that only one folder holds are taken as well):";
    AddChild("STATIC", question.c_str(), SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, kQuestion, 0, font_.get());
    // The list has no LBS_SORT, so each item keeps its position from `folders` and a list index is
    // also a vector index. LBS_NOTIFY is what makes the list send the double-click notice handled
    // below.
    lstFolders_ = AddChild("LISTBOX", "", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, kList,
                           kVariantsList, font_.get(), WS_EX_CLIENTEDGE);
    for (const std::string& folder : folders)
        SendMessageA(lstFolders_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(folder.empty() ? kTopFolderItem : folder.c_str()));
    // Selects the first folder. With an empty `folders` there is nothing to select, and OK then
    // finds LB_ERR.
    SendMessageA(lstFolders_, LB_SETCURSEL, 0, 0);
    AddChild("BUTTON", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, kOK, kVariantsOK, font_.get());
    AddChild("BUTTON", "Cancel", WS_TABSTOP | BS_PUSHBUTTON, kCancel, kVariantsCancel, font_.get());
    defaultFocus_ = lstFolders_;
}

frmVariants::~frmVariants() {
    if (IsWindow(window_)) DestroyWindow(window_);
}

void frmVariants::cmdOK_Click() {
    LRESULT selected = SendMessageA(lstFolders_, LB_GETCURSEL, 0, 0);
    // With no selection, OK does nothing and the dialog stays open.
    if (selected == LB_ERR) return;
    chosen_ = static_cast<size_t>(selected);
    // Both flags are set together, so a closed dialog with okayed_ true always has a valid
    // chosen_.
    okayed_ = closed_ = true;
}

LRESULT frmVariants::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kVariantsOK:
                    cmdOK_Click();
                    return 0;
                case kVariantsCancel:
                    closed_ = true;
                    return 0;
                case kVariantsList:
                    // Any other notice from the list, such as a selection change, is swallowed
                    // here.
                    if (HIWORD(wParam) == LBN_DBLCLK) cmdOK_Click();
                    return 0;
            }
            break;
        case DM_GETDEFID:
            // Makes OK the default button, so Enter chooses the selected folder.
            return MAKELRESULT(kVariantsOK, DC_HASDEFID);
        case WM_CLOSE:
            closed_ = true;
            return 0;
        case WM_CTLCOLORSTATIC:
            return LabelOverWindowFace(wParam);
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

}  // namespace

bool ChooseVariant(HWND owner, const std::string& package, const std::vector<std::string>& folders, size_t& chosen) {
    frmVariants form(owner, package, folders);
    form.ShowModal();
    // On any answer other than OK, `chosen` is left as the caller passed it.
    if (form.OKed()) chosen = form.Chosen();
    return form.OKed();
}
