/*
 * Asks for a package's password in a small modal dialog and hands it back only when OK is chosen
 * with something typed. The constructor builds the window and its controls, and ShowModal runs
 * them over the owner. HandleMessage sets closed_ on OK, Cancel or the close box, which ends the
 * run. okayed_ and password_ hold the answer that AskPackagePassword reads once the dialog is
 * closed.
 */
#include "ui/frmPassword.h"

#include "platform/Host.h"
#include "ui/Form.h"
#include "ui/Layout.h"

namespace {

constexpr char kCaption[] = "Package Password";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
constexpr int kClientWidthTwips = 4800, kClientHeightTwips = 1800;
// Room for a long path: it wraps at any character.
constexpr TwipsRect kQuestion{120, 120, 4560, 630};
constexpr TwipsRect kLabel{120, 900, 900, 255};
constexpr TwipsRect kBox{1080, 840, 3600, 315};
constexpr TwipsRect kOK{2520, 1305, 1035, 375};
constexpr TwipsRect kCancel{3645, 1305, 1035, 375};
// What the extractor takes of a password.
constexpr WPARAM kLongestPassword = 254;

class frmPassword final : public Form {
public:
    frmPassword(HWND owner, const std::string& package);
    ~frmPassword();

    void ShowModal() { RunModalOver(owner_, txtPassword_); }
    bool OKed() const { return okayed_; }
    const std::string& Password() const { return password_; }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    HWND owner_;
    HWND txtPassword_ = nullptr;
    // dpi_ comes from the Form base, which C++ builds before this member, so the font is sized for
    // the screen DPI passed to Form.
    Font font_ = ArialFont(8.25, dpi_);
    bool okayed_ = false;
    std::string password_;

    void cmdOK_Click();
};

frmPassword::frmPassword(HWND owner, const std::string& package) : Form(ScreenDpi()), owner_(owner) {
    CreateFormWindow(this, {kPasswordClassName, kCaption, kStyle, kExStyle, kClientWidthTwips, kClientHeightTwips},
                     owner);
    std::string question = "The files in \"" + package + "\" are protected by a password. Enter it to add the car:";
    // SS_NOPREFIX shows an '&' in the package name as itself instead of as a mnemonic underline.
    AddChild("STATIC", question.c_str(), SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, kQuestion, 0, font_.get());
    // The '&' makes Alt+P a mnemonic; a label hands focus to the next control in tab order, which
    // is the password box created just after it.
    HWND label = AddChild("STATIC", "&Password:", SS_LEFT, kLabel, 0, font_.get());
    txtPassword_ = AddChild("EDIT", "", WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD, kBox, kPasswordBox, font_.get(),
                            WS_EX_CLIENTEDGE);
    // Typing stops at kLongestPassword characters, so the password never grows longer than the
    // extractor takes.
    SendMessageA(txtPassword_, EM_LIMITTEXT, kLongestPassword, 0);
    KeepBoxesClearOfLabels({label}, {txtPassword_});
    AddChild("BUTTON", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, kOK, kPasswordOK, font_.get());
    AddChild("BUTTON", "Cancel", WS_TABSTOP | BS_PUSHBUTTON, kCancel, kPasswordCancel, font_.get());
    defaultFocus_ = txtPassword_;
}

frmPassword::~frmPassword() {
    // The window may already be gone, for example after a failed modal run, so it is destroyed
    // only when it still exists.
    if (IsWindow(window_)) DestroyWindow(window_);
}

void frmPassword::cmdOK_Click() {
    password_ = WindowText(txtPassword_);
    // An empty password is refused: a warning is shown, the box gets focus back, and okayed_ and
    // closed_ stay false, so the dialog stays open.
    if (password_.empty()) {
        Ask(window_, "Type the package's password, or choose Cancel.", kCaption, MB_OK | MB_ICONEXCLAMATION);
        SetFocus(txtPassword_);
        return;
    }
    okayed_ = true;
    closed_ = true;
}

LRESULT frmPassword::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            // kPasswordOK is IDOK, so the OK button, and Enter through the default-button reply
            // below, both arrive here.
            if (LOWORD(wParam) == kPasswordOK) {
                cmdOK_Click();
                return 0;
            }
            if (LOWORD(wParam) == kPasswordCancel) {
                closed_ = true;
                return 0;
            }
            break;
        case DM_GETDEFID:
            // Reports OK as the default button, so Enter in the password box acts as a click on
            // OK.
            return MAKELRESULT(kPasswordOK, DC_HASDEFID);
        case WM_CLOSE:
            closed_ = true;
            return 0;
        case WM_CTLCOLORSTATIC:
            return LabelOverWindowFace(wParam);
    }
    // Every message not handled above gets the window system's default handling.
    return DefWindowProcA(window_, message, wParam, lParam);
}

}  // namespace

bool AskPackagePassword(HWND owner, const std::string& package, std::string& password) {
    frmPassword form(owner, package);
    form.ShowModal();
    // On Cancel, Esc or the close box, the caller's password is left untouched and false is
    // returned.
    if (form.OKed()) password = form.Password();
    return form.OKed();
}
