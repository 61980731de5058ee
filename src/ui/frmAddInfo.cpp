#include "ui/frmAddInfo.h"

#include <commctrl.h>

#include <vector>

#include "database/CarDatabase.h"
#include "database/DatabaseFormat.h"
#include "game/StockCars.h"
#include "platform/Host.h"
#include "platform/Unicode.h"
#include "ui/Form.h"
#include "ui/Layout.h"
#include "ui/ListControls.h"

namespace {

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
constexpr int kClientWidthTwips = 3780, kClientHeightTwips = 2520;
constexpr int kTooltipWidthTwips = 4500;
// Room for the opened list below the drop-down's own 330 twips.
constexpr int kDroppedListTwips = 2700;

constexpr char kIntroduction[] =
    "The car you tried to add does not have all the required information. Please enter the information below to "
    "add the car.";
constexpr char kCarNameTip[] = "A name or description for this car. (Required)";
constexpr char kAuthorTip[] =
    "The author who made this car/add-on. Check the readme file or the website this car was downloaded from for "
    "more information. (Optional)";
constexpr char kReplacesTip[] =
    "The original NFS HP2 that this new car will add on to or replace. This can usually be found in the readme file "
    "or notes/comments from the website this file was downloaded from. (Required)";

std::wstring WideWindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The letters of `text` that the ANSI code page lacks, each once, in order.
std::wstring UnstorableLetters(const std::wstring& text) {
    std::wstring letters;
    std::string ansi;
    for (std::size_t at = 0; at < text.size();) {
        bool pair = IS_HIGH_SURROGATE(text[at]) && at + 1 < text.size() && IS_LOW_SURROGATE(text[at + 1]);
        std::wstring letter = text.substr(at, pair ? 2 : 1);
        if (!AnsiFromWide(letter, ansi) && letters.find(letter) == std::wstring::npos)
            letters += (letters.empty() ? L"" : L" ") + letter;
        at += letter.size();
    }
    return letters;
}

// Why a typed text cannot be stored as it is (UTF-8); empty when it can. The
// car list and the game keep names in the ANSI code page, and a best-fit
// look-alike ("L" for "Ł") would change the name behind the player's back.
std::string UnstorableTextRefusal(const std::string& what, const std::wstring& text) {
    std::wstring letters = UnstorableLetters(text);
    if (letters.empty()) return {};
    return "The " + what + " \"" + Utf8ForShowing(text) + "\" has letters that Vantrell cannot store: " +
           Utf8ForShowing(letters) +
           "\r\n\r\nThe game and Vantrell's car list keep names in Windows' code page for older programs, which "
           "has no such letters. Please type the " + what + " with other letters.";
}

class frmAddInfo final : public Form {
public:
    bool bOKed = false;

    frmAddInfo(HWND owner, int dpi);
    ~frmAddInfo();

    // Shows the dialog and handles events until it is hidden again; rethrows a
    // failure of the dialog's event handling.
    void ShowModal();
    CarInformation Values() const;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    HWND owner_;
    HWND txtCN_ = nullptr, txtCAuthor_ = nullptr, cboReplaces_ = nullptr, tips_ = nullptr;
    Font font_ = ArialFont(8.25, dpi_);

    void CreateControls();
    HWND AddControl(const char* kind, const char* text, DWORD style, TwipsRect place, int id = 0, DWORD exStyle = 0);
    HWND AddLabelSizedToText(const char* text, int left, int top);
    void AddTooltip(HWND control, const char* text);
    void FillReplaces();
    void cmdOK_Click();
    bool RefusedUnstorable(HWND box, const std::string& what);
    void HideDialog(bool okayed);
};

frmAddInfo::frmAddInfo(HWND owner, int dpi) : Form(dpi), owner_(owner) {
    InitCommonControls();
    CreateFormWindow(this, {kAddInfoClassName, "Add Car", kStyle, kExStyle, kClientWidthTwips, kClientHeightTwips},
                     owner);
    CreateControls();
    FillReplaces();
}

frmAddInfo::~frmAddInfo() {
    if (IsWindow(window_)) DestroyWindow(window_);
}

HWND frmAddInfo::AddControl(const char* kind, const char* text, DWORD style, TwipsRect place, int id,
                            DWORD exStyle) {
    return AddChild(kind, text, style, place, id, font_.get(), exStyle);
}

HWND frmAddInfo::AddLabelSizedToText(const char* text, int left, int top) {
    HWND label = AddControl("STATIC", text, SS_LEFT | SS_NOPREFIX, TwipsRect{left, top, 0, 0});
    SIZE extent = TextExtent(label, font_.get(), text);
    SetWindowPos(label, nullptr, 0, 0, extent.cx, extent.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return label;
}

void frmAddInfo::AddTooltip(HWND control, const char* text) {
    TTTOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<char*>(text);
    SendMessageA(tips_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

// Created in the order Tab moves through them: the boxes, the list, OK, Cancel.
void frmAddInfo::CreateControls() {
    AddControl("STATIC", kIntroduction, SS_LEFT | SS_NOPREFIX, TwipsRect{120, 120, 3585, 630});
    HWND carName = AddLabelSizedToText("Car Name:", 120, 900);
    txtCN_ = AddWideChild(L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, TwipsRect{960, 840, 2715, 315}, kTxtCN, font_.get(),
                          WS_EX_CLIENTEDGE);
    defaultFocus_ = txtCN_;
    HWND author = AddLabelSizedToText("Author:", 120, 1260);
    txtCAuthor_ = AddWideChild(L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, TwipsRect{960, 1200, 2715, 315}, kTxtCAuthor,
                               font_.get(), WS_EX_CLIENTEDGE);
    HWND replaces = AddLabelSizedToText("Replaces:", 120, 1620);
    cboReplaces_ = AddControl("COMBOBOX", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT,
                              TwipsRect{960, 1560, 2715, 330 + kDroppedListTwips}, kCboReplaces);
    for (HWND box : {txtCN_, txtCAuthor_}) SendMessageA(box, EM_LIMITTEXT, kLongestCarText, 0);
    KeepBoxesClearOfLabels({carName, author, replaces}, {txtCN_, txtCAuthor_, cboReplaces_});
    AddControl("BUTTON", "&OK", WS_TABSTOP | BS_DEFPUSHBUTTON, TwipsRect{1500, 2040, 1035, 375}, kCmdOK);
    AddControl("BUTTON", "&Cancel", WS_TABSTOP | BS_PUSHBUTTON, TwipsRect{2640, 2040, 1035, 375}, kCmdCancel);

    tips_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0,
                            0, window_, nullptr, GetModuleHandleA(nullptr), nullptr);
    SendMessageA(tips_, TTM_SETMAXTIPWIDTH, 0, TwipsToPixels(kTooltipWidthTwips, dpi_));
    AddTooltip(txtCN_, kCarNameTip);
    AddTooltip(txtCAuthor_, kAuthorTip);
    AddTooltip(cboReplaces_, kReplacesTip);
}

// One item per stock car that is a placeholder of this installation: its
// folder and display name, carrying the placeholder's index.
void frmAddInfo::FillReplaces() {
    std::vector<std::string> table = StockCarTable();
    for (std::size_t pair = 0; pair + 1 < table.size(); pair += 2) {
        int index = PlaceholderIndex(table[pair]);
        if (index == 0) continue;
        AddComboEntry(cboReplaces_, table[pair] + " (" + table[pair + 1] + ")", index);
    }
    SendMessageA(cboReplaces_, CB_SETCURSEL, 0, 0);
}

void frmAddInfo::ShowModal() {
    if (owner_) EnableWindow(owner_, FALSE);
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    SetFocus(txtCN_);
    bool ended = RunModalLoop([this] { return closed_ || !IsWindowVisible(window_); });
    // A quit (left for the main loop, which ends the program with it) or a
    // failed handler ends the dialog as Cancel does.
    if (!ended || IsWindowVisible(window_)) HideDialog(false);
    RethrowFailure();
}

CarInformation frmAddInfo::Values() const {
    LRESULT selected = SendMessageA(cboReplaces_, CB_GETCURSEL, 0, 0);
    int placeholder = selected == CB_ERR ? 0 : static_cast<int>(SendMessageA(cboReplaces_, CB_GETITEMDATA, selected, 0));
    // cmdOK_Click refused any letter without an exact counterpart.
    std::string name, author;
    AnsiFromWide(WideWindowText(txtCN_), name);
    AnsiFromWide(WideWindowText(txtCAuthor_), author);
    return CarInformation{name, author, placeholder};
}

void frmAddInfo::cmdOK_Click() {
    if (GetWindowTextLengthA(txtCN_) == 0) {
        Ask(window_, "Car Name cannot be blank!", "Error", MB_OK | MB_ICONSTOP);
        // The message is about the name: typing goes on there, not into a button's access key.
        SetFocus(txtCN_);
        return;
    }
    if (RefusedUnstorable(txtCN_, "car name") || RefusedUnstorable(txtCAuthor_, "author")) return;
    HideDialog(true);
}

// Typing goes on in the box the message is about.
bool frmAddInfo::RefusedUnstorable(HWND box, const std::string& what) {
    std::string refusal = UnstorableTextRefusal(what, WideWindowText(box));
    if (refusal.empty()) return false;
    AskUtf8(window_, refusal, "Error", MB_OK | MB_ICONSTOP);
    SetFocus(box);
    return true;
}

void frmAddInfo::HideDialog(bool okayed) {
    bOKed = okayed;
    // The owner comes back first, so it takes the activation the dialog gives up.
    if (owner_) EnableWindow(owner_, TRUE);
    ShowWindow(window_, SW_HIDE);
    if (owner_) SetActiveWindow(owner_);
}

LRESULT frmAddInfo::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kCmdOK:
                    cmdOK_Click();
                    return 0;
                case kCmdCancel:
                    HideDialog(false);
                    return 0;
                case kTxtCN:
                case kTxtCAuthor:
                    // Typing replaces the whole text of a box that gets the focus.
                    if (HIWORD(wParam) == EN_SETFOCUS)
                        SendMessageA(reinterpret_cast<HWND>(lParam), EM_SETSEL, 0,
                                     GetWindowTextLengthA(reinterpret_cast<HWND>(lParam)));
                    return 0;
            }
            break;
        case DM_GETDEFID:
            return MAKELRESULT(kCmdOK, DC_HASDEFID);
        case WM_CLOSE:
            HideDialog(false);
            return 0;
        case WM_CTLCOLORSTATIC:
            return LabelOverWindowFace(wParam);
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

}  // namespace

bool ShowAddInfo(HWND owner, CarInformation& information, int dpi) {
    frmAddInfo form(owner, dpi ? dpi : ScreenDpi());
    form.ShowModal();
    if (form.bOKed) information = form.Values();
    return form.bOKed;
}
