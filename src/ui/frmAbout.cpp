#include "ui/frmAbout.h"

#include <commctrl.h>
#include <windowsx.h>

#include <string>
#include <vector>

#include "platform/Host.h"
#include "ui/Form.h"
#include "ui/Layout.h"
#include "ui/LinkLine.h"

namespace {

constexpr char kClassName[] = "VantrellAbout";
constexpr char kCaption[] = "About...";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
constexpr int kClientWidthTwips = 4155, kClientHeightTwips = 4740;
constexpr int kLineLeftTwips = 180, kLineRightTwips = 3960, kLine1Twips = 1380, kLine2Twips = 4500;
// The texts stay within the notices' width.
constexpr int kTextLeftTwips = 180, kTextWidthTwips = 3795;

constexpr char kAuthorAddress[] = "team@vantrell.example";
// The author's name is the mail link.
constexpr char kAuthorName[] = "Vantrell Team";
constexpr char kCreditLine[] = "Programmed by Vantrell Team for Vantrell.";
constexpr char kRightsLine[] = "Copyright (C) 2002 Vantrell. All rights reserved.";
// The program contains zlib, so zlib is what it acknowledges, with its authors' notice.
constexpr char kAcknowledgement[] =
    "This software uses portions of the zlib compression library, "
    "(C) 1995-2022 Jean-loup Gailly and Mark Adler.";
constexpr char kTrademarkNotice[] =
    "Need For Speed Hot Pursuit 2 (C) 2002 Electronic Arts Inc. Need For Speed, Hot Pursuit, EA GAMES and the "
    "EA GAMES logo are trademarks of Electronic Arts Inc. All car brands, models, names and trademarks belong to "
    "their respective owners.";
constexpr char kDisclaimer[] =
    "This software is provided \"as is\", without warranties of any kind, either expressed or implied. In no event "
    "shall its programmers be liable for any damages arising out of the use of this software or of the inability "
    "to use it. You use this software at your own risk.";

// "Version: 1.0   rev 26" from the program's own version resource; only
// "Version: " when the resource cannot be read.
std::string VersionText() {
    std::string text = "Version: ";
    std::string path = ProgramPath();
    if (path.empty()) return text;
    // Bound late: a version.dll beside the program must never be loaded in its place.
    static const auto infoSize = LateBound<decltype(&GetFileVersionInfoSizeA)>("version.dll", "GetFileVersionInfoSizeA");
    static const auto info = LateBound<decltype(&GetFileVersionInfoA)>("version.dll", "GetFileVersionInfoA");
    static const auto query = LateBound<decltype(&VerQueryValueA)>("version.dll", "VerQueryValueA");
    if (!infoSize || !info || !query) return text;
    DWORD unused = 0;
    DWORD size = infoSize(path.c_str(), &unused);
    if (size == 0) return text;
    std::vector<char> data(size);
    void* found = nullptr;
    UINT foundSize = 0;
    if (!info(path.c_str(), 0, size, data.data()) || !query(data.data(), "\\", &found, &foundSize) ||
        foundSize < sizeof(VS_FIXEDFILEINFO))
        return text;
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(found);
    return text + std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionMS)) +
           "   rev " + std::to_string(LOWORD(fixed->dwFileVersionLS));
}

class frmAbout final : public Form {
public:
    frmAbout(HWND owner, int dpi);
    ~frmAbout();

    // Creates the labels and sets the version text.
    void Load();
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    HWND AddLabel(int id, int topTwips, HFONT font, const std::string& text);
    void AddNotice(int id, TwipsRect place, const char* text);
    void SetLabelText(HWND label, const std::string& text);
    void OpenMailLink();
    void PaintLines();

    HWND lnkName_ = nullptr;
    Font font_ = ArialFont(8.25, dpi_);
    Font boldFont_ = ArialFont(8.25, dpi_, true);
    Font smallFont_ = ArialFont(6.75, dpi_);
    bool pressed_ = false;
};

frmAbout::frmAbout(HWND owner, int dpi) : Form(dpi) {
    CreateFormWindow(this, {kClassName, kCaption, kStyle, kExStyle, kClientWidthTwips, kClientHeightTwips}, owner);
}

frmAbout::~frmAbout() {
    if (IsWindow(window_)) DestroyWindow(window_);
}

void frmAbout::Load() {
    InitCommonControls();
    AddLabel(kAboutInfo + 0, 180, boldFont_.get(), "Vantrell");
    // The mail link is the box's only control that takes the keyboard.
    lnkName_ = AddLinkLine(kCreditLine, kAuthorName, {kTextLeftTwips, 420, kTextWidthTwips, 240}, kAboutName,
                           font_.get());
    HWND lblVersion = AddLabel(kAboutVersion, 660, font_.get(), "Version: ");
    AddLabel(kAboutInfo + 5, 1020, font_.get(), kRightsLine);
    AddNotice(kAboutInfo + 4, {180, 1500, 3795, 390}, kAcknowledgement);
    AddNotice(kAboutInfo + 2, {180, 2040, 3795, 1110}, kTrademarkNotice);
    AddNotice(kAboutInfo + 3, {180, 3300, 3795, 1230}, kDisclaimer);
    SetLabelText(lblVersion, VersionText());
}

// A one-line label sized to its text. Without SS_NOTIFY a label lets the mouse
// through to the box, which closes on a click.
HWND frmAbout::AddLabel(int id, int topTwips, HFONT font, const std::string& text) {
    HWND label = AddChild("STATIC", "", SS_LEFTNOWORDWRAP | SS_NOPREFIX, TwipsRect{kTextLeftTwips, topTwips, 0, 0},
                          id, font);
    SetLabelText(label, text);
    return label;
}

// A small centred notice, as tall as its text wraps inside the notice's width.
void frmAbout::AddNotice(int id, TwipsRect place, const char* text) {
    FitLabelToText(AddChild("STATIC", text, SS_CENTER | SS_NOPREFIX, place, id, smallFont_.get()));
}

void frmAbout::SetLabelText(HWND label, const std::string& text) {
    SetWindowTextA(label, text.c_str());
    FitLabelToText(label);
}

void frmAbout::OpenMailLink() { TheHost().ShellOpen(std::string("mailto:") + kAuthorAddress + "?subject=Vantrell", ""); }

void frmAbout::PaintLines() {
    ScopedPaint dc(window_);
    ScopedGdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT)));
    ScopedSelect selected(dc.get(), pen.get());
    int left = TwipsToPixels(kLineLeftTwips, dpi_), right = TwipsToPixels(kLineRightTwips, dpi_);
    for (int twips : {kLine1Twips, kLine2Twips}) {
        int y = TwipsToPixels(twips, dpi_);
        MoveToEx(dc.get(), left, y, nullptr);
        LineTo(dc.get(), right, y);
    }
}

LRESULT frmAbout::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
        case WM_CTLCOLORSTATIC:
            // The labels and the credit line leave the lines beneath them.
            SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        case WM_PAINT:
            PaintLines();
            return 0;
        case WM_MOUSEMOVE:
            PointerLeftLink(lnkName_);
            return 0;
        case WM_LBUTTONDOWN:
            SetCapture(window_);
            pressed_ = true;
            return 0;
        case WM_LBUTTONUP: {
            bool wasPressed = pressed_;
            pressed_ = false;
            if (GetCapture() == window_) ReleaseCapture();
            RECT client;
            GetClientRect(window_, &client);
            // A click is a press and a release on the same thing: the box, not the name.
            if (wasPressed && PtInRect(&client, point) && !IsOnLink(lnkName_, point)) closed_ = true;
            return 0;
        }
        case WM_COMMAND:
            // The name opens the mail link; Escape, and Enter anywhere but on the name, close the box.
            if (LOWORD(wParam) == kAboutName)
                OpenMailLink();
            else if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
                closed_ = true;
            return 0;
        case WM_CAPTURECHANGED:
            pressed_ = false;
            return 0;
        case WM_CLOSE:
            closed_ = true;
            return 0;
        case WM_DESTROY:
            // Also when the owner goes away while the box is open.
            closed_ = true;
            break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

}  // namespace

void ShowAboutBox(HWND owner, int dpi) {
    frmAbout box(owner, dpi ? dpi : ScreenDpi());
    box.Load();
    box.RunModalOver(owner);
}
