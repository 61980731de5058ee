#include <gmock/gmock.h>

#include <windows.h>
#include <commctrl.h>

#include <tuple>
#include <utility>

#include "database/CarDatabase.h"
#include "database/DatabaseFormat.h"
#include "game/GameInstall.h"
#include "operations/Apply.h"
#include "support/FakeHost.h"
#include "support/OwnWindows.h"
#include "support/Pixels.h"
#include "support/Pointer.h"
#include "support/SampleGame.h"
#include "support/Texts.h"
#include "support/WindowRefusal.h"
#include "ui/Layout.h"
#include "ui/frmAbout.h"
#include "ui/frmMain.h"
#include "ui/frmStatus.h"
#include "ui/AboutDriver.h"
#include "ui/SystemMenu.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;
using testing::UnorderedElementsAre;

namespace {

using Choice = std::pair<std::string, int>;  // display text, item data

HWND Control(int id) { return GetDlgItem(MainWindowHandle(), id); }

std::string CellText(int row, int column) { return ListCellText(Control(kMainList), row, column); }

LPARAM RowKey(int row) {
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    SendMessageA(Control(kMainList), LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    return item.lParam;
}

void SelectRow(int row) { SelectListRow(Control(kMainList), row); }

std::vector<Choice> Choices() {
    HWND box = Control(kMainCarChoice);
    std::vector<Choice> choices;
    auto count = SendMessageA(box, CB_GETCOUNT, 0, 0);
    for (LRESULT entry = 0; entry < count; ++entry) {
        char text[256];
        SendMessageA(box, CB_GETLBTEXT, entry, reinterpret_cast<LPARAM>(text));
        choices.emplace_back(text, static_cast<int>(SendMessageA(box, CB_GETITEMDATA, entry, 0)));
    }
    return choices;
}

// Item data of the selected entry, or 0 when none is selected.
int ChosenCar() {
    HWND box = Control(kMainCarChoice);
    auto entry = SendMessageA(box, CB_GETCURSEL, 0, 0);
    return entry == CB_ERR ? 0 : static_cast<int>(SendMessageA(box, CB_GETITEMDATA, entry, 0));
}

// What the drop-down does when the user picks an entry.
void PickCar(int car) {
    HWND box = Control(kMainCarChoice);
    auto count = SendMessageA(box, CB_GETCOUNT, 0, 0);
    for (LRESULT entry = 0; entry < count; ++entry) {
        if (SendMessageA(box, CB_GETITEMDATA, entry, 0) != car) continue;
        SendMessageA(box, CB_SETCURSEL, entry, 0);
        SendMessageA(MainWindowHandle(), WM_COMMAND, MAKEWPARAM(kMainCarChoice, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(box));
        return;
    }
    ADD_FAILURE() << "no entry for car " << car;
}

RECT PlaceInWindow(HWND control) {
    RECT box;
    GetWindowRect(control, &box);
    MapWindowPoints(nullptr, MainWindowHandle(), reinterpret_cast<POINT*>(&box), 2);
    return box;
}

RECT TwipsBox(int left, int top, int width, int height, int dpi) {
    int x = MulDiv(left, dpi, 1440), y = MulDiv(top, dpi, 1440);
    return RECT{x, y, x + MulDiv(width, dpi, 1440), y + MulDiv(height, dpi, 1440)};
}

// The main window at the DPI as painted, put on top first: other test programs share the display.
ClientPixels PaintedMainWindow(int dpi) {
    RunWindowStage(dpi);
    SetWindowPos(MainWindowHandle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return ClientPixels(MainWindowHandle());
}

HFONT textFont(HWND control) { return reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)); }

LOGFONTA FontOf(HWND control) {
    LOGFONTA font{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
}

bool QuitPosted() {
    MSG msg;
    return PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

class MainWindowTest : public testing::Test {
protected:
    MainWindowTest() {
        gCars.Add({"Blank Author", "   ", "f50", "car00003"});  // 6
        gCars.Add({"Wrong Case", "X", "F50", "car00004"});       // 7
        gCars.Add({"Twin", "Bo", "f50", "car00005"});            // 8
        gCars.Add({"Twin", "Bo", "f50", "car00006"});            // 9
    }
    ~MainWindowTest() override {
        if (MainWindowHandle()) DestroyWindow(MainWindowHandle());
        DestroyStatusWindow();
        QuitPosted();
    }
    // The database as loaded: every placeholder holds `cars`.
    void Hold(std::vector<short> cars) {
        for (int i = 1; i <= gPlaceholders.Count(); ++i) gPlaceholders(i).CarIndex = cars[i - 1];
        gAppliedPlaceholders = gPlaceholders;
    }

    SampleGame sample;
    FakeHost host;
};

TEST_F(MainWindowTest, StartupShowsOneKeyedRowPerPlaceholder) {
    ShowStatus("Generating data for cars...");
    RunWindowStage(96);

    EXPECT_EQ(StatusWindowHandle(), nullptr);
    ASSERT_TRUE(MainWindowHandle());
    EXPECT_TRUE(IsWindowVisible(MainWindowHandle()));
    EXPECT_EQ(TextOf(MainWindowHandle()), "Vantrell");
    HWND list = Control(kMainList);
    const char* titles[] = {"Placeholder", "Car Name", "Author"};
    const int widths[] = {53, 128, 67};
    for (int column = 0; column < 3; ++column) {
        char text[64];
        LVCOLUMNA description{};
        description.mask = LVCF_TEXT | LVCF_WIDTH;
        description.pszText = text;
        description.cchTextMax = sizeof text;
        ASSERT_TRUE(SendMessageA(list, LVM_GETCOLUMNA, column, reinterpret_cast<LPARAM>(&description)));
        EXPECT_STREQ(text, titles[column]);
        EXPECT_EQ(description.cx, widths[column]);
    }
    ASSERT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 3);
    const char* rows[][3] = {{"911t", "Porsche 911 Turbo", "EA"}, {"f50", "Ferrari F50", "EA"},
                             {"xkr", "Jaguar XKR", "EA"}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) EXPECT_EQ(CellText(row, column), rows[row][column]);
        EXPECT_EQ(RowKey(row), row + 1);
    }
    EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), -1);
    EXPECT_FALSE(IsWindowEnabled(Control(kMainCarChoice)));
    EXPECT_TRUE(Choices().empty());

    // Flat headers and whole-row selection, set at load.
    auto header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    EXPECT_FALSE(GetWindowLongA(header, GWL_STYLE) & HDS_BUTTONS);
    EXPECT_TRUE(SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT);
    EXPECT_TRUE(GetWindowLongA(list, GWL_STYLE) & LVS_SINGLESEL);

    LONG style = GetWindowLongA(MainWindowHandle(), GWL_STYLE);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    EXPECT_TRUE(GetWindowLongA(MainWindowHandle(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
    // The program's own icon, large and small, each at the size the system draws it.
    for (auto [slot, width, height] : {std::tuple{GCLP_HICON, SM_CXICON, SM_CYICON},
                                       std::tuple{GCLP_HICONSM, SM_CXSMICON, SM_CYSMICON}}) {
        auto icon = reinterpret_cast<HICON>(GetClassLongPtrA(MainWindowHandle(), slot));
        EXPECT_EQ(icon, LoadImageA(GetModuleHandleA(nullptr), "VANTRELL", IMAGE_ICON, GetSystemMetrics(width),
                                   GetSystemMetrics(height), LR_SHARED));
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bits{};
        GetObjectA(info.hbmColor, sizeof bits, &bits);
        EXPECT_EQ(bits.bmWidth, GetSystemMetrics(width));
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }

    EXPECT_EQ(TextOf(Control(kMainRun)), "&Run NFS HP2");
    EXPECT_EQ(TextOf(Control(kMainAddCar)), "A&dd Car");
    EXPECT_EQ(TextOf(Control(kMainApply)), "&Apply Changes");
    EXPECT_EQ(TextOf(Control(kMainClose)), "&Close");

    auto picture = static_cast<HBITMAP>(
        LoadImageA(GetModuleHandleA(nullptr), "IMGLEFT", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    BITMAP bits{};
    GetObjectA(picture, sizeof bits, &bits);
    EXPECT_EQ(bits.bmWidth, 122);
    EXPECT_EQ(bits.bmHeight, 284);
    EXPECT_EQ(bits.bmBitsPixel, 24);
    DeleteObject(picture);
}

TEST_F(MainWindowTest, FocusMovesInTheGivenOrder) {
    RunWindowStage(96);
    SelectRow(0);  // the drop-down takes part once it is enabled
    std::vector<int> order;
    HWND control = Control(kMainList);
    for (int step = 0; step < 7; ++step) {
        order.push_back(GetDlgCtrlID(control));
        control = GetNextDlgTabItem(MainWindowHandle(), control, FALSE);
    }
    EXPECT_THAT(order,
                ElementsAre(kMainList, kMainCarChoice, kMainRun, kMainAddCar, kMainApply, kMainClose, kMainLink));
    EXPECT_EQ(control, Control(kMainList));
}

class MainWindowDpiTest : public MainWindowTest, public testing::WithParamInterface<int> {};

// The same layout at every DPI: each box is its twips in the DPI's pixels.
TEST_P(MainWindowDpiTest, LaidOutInTwips) {
    int dpi = GetParam();
    RunWindowStage(dpi);

    RECT client;
    GetClientRect(MainWindowHandle(), &client);
    EXPECT_EQ(client.right, MulDiv(6930, dpi, 1440));
    EXPECT_EQ(client.bottom, MulDiv(4845, dpi, 1440));
    struct {
        int id;
        RECT box;
    } places[] = {
        {kMainPicture, TwipsBox(0, 0, 1830, 4260, dpi)},       {kMainList, TwipsBox(1920, 420, 4935, 2595, dpi)},
        {kMainLink, TwipsBox(1920, 3540, 4890, 630, dpi)},     {kMainRun, TwipsBox(60, 4380, 1515, 375, dpi)},
        {kMainAddCar, TwipsBox(1680, 4380, 1035, 375, dpi)},   {kMainApply, TwipsBox(4200, 4380, 1515, 375, dpi)},
        {kMainClose, TwipsBox(5820, 4380, 1035, 375, dpi)},
    };
    for (const auto& place : places) {
        RECT box = PlaceInWindow(Control(place.id));
        EXPECT_TRUE(EqualRect(&box, &place.box)) << "control " << place.id << " at " << box.left << "," << box.top
                                                 << " to " << box.right << "," << box.bottom;
    }
    // The drop-down moves right only when its label would touch it; its right edge stays.
    RECT choice = PlaceInWindow(Control(kMainCarChoice));
    EXPECT_GE(choice.left, MulDiv(3420, dpi, 1440));
    EXPECT_EQ(choice.top, MulDiv(3120, dpi, 1440));
    EXPECT_EQ(choice.right, MulDiv(3420, dpi, 1440) + MulDiv(3435, dpi, 1440));

    LOGFONTA title = FontOf(Control(kMainTitle)), text = FontOf(Control(kMainLink));
    EXPECT_STREQ(title.lfFaceName, "Arial");
    EXPECT_EQ(title.lfHeight, -MulDiv(12, dpi, 72));
    EXPECT_EQ(title.lfWeight, FW_BOLD);
    EXPECT_STREQ(text.lfFaceName, "Arial");
    EXPECT_NEAR(text.lfHeight, -8.25 * dpi / 72, 0.5);
    EXPECT_EQ(FontOf(Control(kMainCarChoice)).lfHeight, text.lfHeight);
}

// The web link reads on from the help text as painted: its blue ink stands
// on the text's last line, about a blank after the text's last ink ("visit:"),
// no ink of the text lies under it, and the pointer finds the link on its ink
// and the window, not the link, on the help text.
TEST_P(MainWindowDpiTest, TheLinkFollowsTheHelpTextsLastLineAsPainted) {
    int dpi = GetParam();
    ClientPixels pixels = PaintedMainWindow(dpi);
    RECT info = PlaceInWindow(Control(kMainLink));
    // Blue ink anywhere from the help text down to the buttons' line.
    RECT linkInk = pixels.InkBox(RECT{info.left, info.top, pixels.Width(), MulDiv(4260, dpi, 1440)}, IsBlueInk);
    ASSERT_LT(linkInk.left, linkInk.right) << "no blue link painted";
    // The text's ink in the rows of the link's ink, left of the link.
    RECT textInk = pixels.InkBox(RECT{info.left, linkInk.top, linkInk.left, linkInk.bottom}, IsDarkInk);
    ASSERT_LT(textInk.left, textInk.right) << "the link is not on a line of the text";
    int blank = TextExtent(Control(kMainLink), textFont(Control(kMainLink)), " ").cx;
    int gap = linkInk.left - textInk.right, slack = 1 + dpi / 96;
    EXPECT_GT(gap, 0) << "the link touches the text at " << dpi << " DPI";
    EXPECT_LE(gap, blank + slack) << "at " << dpi << " DPI";
    // The same baseline: the last ink rows of "visit:" and of the link meet.
    EXPECT_NEAR(textInk.bottom, linkInk.bottom, 1) << "at " << dpi << " DPI";
    // Nothing of the text lies under the link, nor on a line below it.
    RECT under = pixels.InkBox(linkInk, IsDarkInk);
    EXPECT_EQ(under.left, under.right) << "text ink under the link at " << dpi << " DPI";
    RECT below = pixels.InkBox(RECT{info.left, linkInk.bottom, info.right, MulDiv(4260, dpi, 1440)}, IsDarkInk);
    EXPECT_EQ(below.left, below.right) << "text below the link's line at " << dpi << " DPI";
    for (POINT ink : {POINT{linkInk.left, linkInk.top}, POINT{linkInk.right - 1, linkInk.bottom - 1}}) {
        ClientToScreen(MainWindowHandle(), &ink);
        EXPECT_EQ(WindowFromPoint(ink), Control(kMainLink)) << "at " << dpi << " DPI";
    }
    POINT text{textInk.right - 2, (textInk.top + textInk.bottom) / 2};
    ClientToScreen(MainWindowHandle(), &text);
    EXPECT_EQ(WindowFromPoint(text), MainWindowHandle()) << "at " << dpi << " DPI";
}

// The help text with its link, and the drop-down's label, show as the system
// draws their texts: no word is split by a gap of its own ("trademark s"),
// and the blanks around the link are the font's.
TEST_P(MainWindowDpiTest, TheTextsAreDrawnAsTheSystemDrawsThem) {
    int dpi = GetParam();
    ClientPixels pixels = PaintedMainWindow(dpi);
    for (int id : {kMainLink, kMainInfoChoice}) {
        InkComparison ink = CompareWithSystemDrawing(pixels, Control(id), DT_LEFT, PlaceInWindow(Control(id)));
        EXPECT_GT(ink.inkPixels, 0) << id;
        EXPECT_EQ(ink.differing, 0) << id << " at " << dpi << " DPI, of " << ink.inkPixels << " ink pixels";
    }
}

// The drop-down's label ends clear of it as painted: the ink of "Car for
// Placeholder:" (its colon last) stops at least a blank before the box's edge.
TEST_P(MainWindowDpiTest, TheChoiceLabelsInkEndsBeforeItsBox) {
    int dpi = GetParam();
    ClientPixels pixels = PaintedMainWindow(dpi);
    RECT label = PlaceInWindow(Control(kMainInfoChoice)), box = PlaceInWindow(Control(kMainCarChoice));
    int inkEnd = pixels.InkBox(RECT{label.left, label.top, box.left, label.bottom}, IsDarkInk).right;
    int blank = TextExtent(Control(kMainInfoChoice), textFont(Control(kMainInfoChoice)), " ").cx;
    EXPECT_GT(inkEnd, label.left) << "the label shows no ink at " << dpi << " DPI";
    EXPECT_LE(inkEnd + blank, box.left) << "at " << dpi << " DPI";
}

INSTANTIATE_TEST_SUITE_P(Dpi, MainWindowDpiTest, testing::Values(96, 120, 144, 192));

// The drop-down's open list is as wide as its longest entry, with room for
// its scroll bar, so a long name is not cut.
TEST_F(MainWindowTest, TheOpenCarListIsAsWideAsItsLongestEntry) {
    gCars.Add({"A Very Long Add-on Car Name That Runs Far Past The Box", "Someone With A Long Name", "f50",
               "car00007"});
    RunWindowStage(96);
    SelectRow(1);
    HWND box = Control(kMainCarChoice);
    int longest = TextExtent(box, textFont(box),
                             "A Very Long Add-on Car Name That Runs Far Past The Box (Someone With A Long Name)")
                      .cx;
    RECT place = PlaceInWindow(box);
    auto dropped = static_cast<int>(SendMessageA(box, CB_GETDROPPEDWIDTH, 0, 0));
    EXPECT_GE(dropped, longest + GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_GT(dropped, place.right - place.left);
}

// The visible tooltip of the main window, or nullptr.
HWND VisibleTooltip() {
    for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window; window = GetWindow(window, GW_HWNDNEXT)) {
        char kind[64] = "";
        GetClassNameA(window, kind, sizeof kind);
        if (std::string(kind) == TOOLTIPS_CLASSA && GetWindow(window, GW_OWNER) == MainWindowHandle() &&
            IsWindowVisible(window))
            return window;
    }
    return nullptr;
}

// Puts the pointer on the list's cell and waits up to two seconds for a tooltip's text.
std::string TooltipOverCell(int row, int column) {
    HWND list = Control(kMainList);
    RECT cell{};
    cell.top = column;
    cell.left = LVIR_LABEL;
    SendMessageA(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
    POINT at{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2}, screen = at;
    ClientToScreen(list, &screen);
    SetCursorPos(screen.x, screen.y);
    PostMessageA(list, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    ULONGLONG start = GetTickCount64();
    MSG msg;
    while (GetTickCount64() - start < 2000) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchEvent(msg);
        if (HWND tip = VisibleTooltip()) {
            char text[512] = "";
            GetWindowTextA(tip, text, sizeof text);
            if (text[0]) return text;
        }
        Sleep(20);
    }
    return {};
}

// A cell that cuts its text shows the whole text in a tooltip under the
// pointer; a cell that shows its text whole shows none.
TEST_F(MainWindowTest, ACutCellShowsItsWholeTextInATooltip) {
    const std::string name = "A Very Long Add-on Car Name That Runs Far Past Its Column";
    gCars.Add({name, "Someone", "f50", "car00007"});  // 10
    Hold({1, 10, 3});
    RunWindowStage(96);
    SetWindowPos(MainWindowHandle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(MainWindowHandle());
    EXPECT_EQ(TooltipOverCell(1, 1), name);
    EXPECT_EQ(TooltipOverCell(0, 0), "");
}

// Tab reaches the web link, and Enter or Space on it opens the site.
TEST_F(MainWindowTest, TheLinkIsReachedAndOpenedByKeyboard) {
    RunWindowStage(96);
    SetForegroundWindow(MainWindowHandle());
    SetFocus(Control(kMainClose));
    RECT help = PlaceInWindow(Control(kMainLink));
    ClientPixels unfocused(MainWindowHandle());
    MSG tab{GetFocus(), WM_KEYDOWN, VK_TAB, 1, 0, {}};
    DispatchEvent(tab);
    EXPECT_EQ(GetFocus(), Control(kMainLink));
    // A dotted focus rectangle around the link, and nothing else, shows.
    ClientPixels focused(MainWindowHandle());
    RECT name = unfocused.InkBox(help, IsBlueInk);
    int changes = 0, firstChanged = help.right, lastChanged = help.left;
    for (int y = help.top; y < help.bottom; ++y)
        for (int x = help.left; x < help.right; ++x) {
            if (focused.At(x, y) == unfocused.At(x, y)) continue;
            ++changes;
            firstChanged = std::min(firstChanged, x);
            lastChanged = std::max(lastChanged, x);
        }
    EXPECT_GE(changes, name.right - name.left) << "no focus rectangle";
    EXPECT_GE(firstChanged, name.left - 3);
    EXPECT_LE(lastChanged, name.right + 2);
    for (WPARAM key : {VK_RETURN, VK_SPACE}) {
        MSG press{GetFocus(), WM_KEYDOWN, key, 1, 0, {}};
        DispatchEvent(press);
    }
    ASSERT_EQ(host.shellCalls.size(), 2u);
    EXPECT_EQ(host.shellCalls[0].target, "https://vantrell.example/cars/");
    EXPECT_EQ(host.shellCalls[1].target, "https://vantrell.example/cars/");
}

HWND gAboutOwner = nullptr;
bool gOwnerEnabled = true;

void CALLBACK ClickAboutBoxAway(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = OwnWindowWithCaption("About...");
    if (!box || !IsWindowVisible(box)) return;
    PostMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    PostMessageA(box, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

// Lets activation and focus changes that the system posts arrive.
void LetEventsArrive() {
    ULONGLONG start = GetTickCount64();
    MSG msg;
    while (GetTickCount64() - start < 200)
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchEvent(msg);
}

// After the About box (at the first start, and from the window menu) a control
// has the focus again, so keys go to it and a letter presses no button.
TEST_F(MainWindowTest, AControlHasTheFocusAfterTheAboutBox) {
    RunWindowStage(96);
    SetForegroundWindow(MainWindowHandle());
    UINT_PTR timer = SetTimer(nullptr, 0, 10, ClickAboutBoxAway);
    ShowAboutBox(MainWindowHandle());  // as the first start shows it
    EXPECT_EQ(GetFocus(), Control(kMainList)) << "at once, not with a late activation";
    LetEventsArrive();
    EXPECT_EQ(GetFocus(), Control(kMainList));

    SetFocus(Control(kMainApply));
    SendMessageA(MainWindowHandle(), WM_SYSCOMMAND, kAboutCommand, 0);
    EXPECT_EQ(GetFocus(), Control(kMainApply)) << "at once, not with a late activation";
    LetEventsArrive();
    KillTimer(nullptr, timer);
    EXPECT_EQ(GetFocus(), Control(kMainApply));
    EXPECT_TRUE(host.shellCalls.empty());
}

void CALLBACK NoteOwnerThenClickAboutBoxAway(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = OwnWindowWithCaption("About...");
    if (!box || !IsWindowVisible(box)) return;
    gAboutOwner = GetWindow(box, GW_OWNER);
    gOwnerEnabled = IsWindowEnabled(gAboutOwner);
    ClickAboutBoxAway(nullptr, 0, 0, 0);
}

void CALLBACK ClickTheAuthorsName(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = OwnWindowWithCaption("About...");
    if (box && IsWindowVisible(box)) PostClick(box, OnTheName(box));
}

// The About entry of the window menu shows the box over the window, which
// takes no input meanwhile, and answers 1; the window's other entries and
// messages are the system's.
TEST_F(MainWindowTest, TheAboutEntryShowsTheBoxModallyOverTheWindowAndAnswers1) {
    RunWindowStage(96);
    HWND window = MainWindowHandle();
    UINT_PTR timer = SetTimer(nullptr, 0, 10, NoteOwnerThenClickAboutBoxAway);
    gAboutOwner = nullptr;
    EXPECT_EQ(SendMessageA(window, WM_SYSCOMMAND, kAboutCommand, 0), 1);
    KillTimer(nullptr, timer);
    EXPECT_EQ(gAboutOwner, window);
    EXPECT_FALSE(gOwnerEnabled);
    EXPECT_TRUE(IsWindowEnabled(window));
    EXPECT_EQ(OwnWindowWithCaption("About..."), nullptr);
    // Entries the window does not know go to the system: an unknown one does nothing.
    EXPECT_EQ(SendMessageA(window, WM_SYSCOMMAND, kAboutCommand + 3, 0), 0);
    EXPECT_TRUE(host.asked.empty());
}

// A failure while the About box is shown (the shell cannot open the mail
// link) ends that command with one box that says so; the window stays.
TEST_F(MainWindowTest, AFailureWhileTheAboutBoxIsShownIsToldInOneBox) {
    FailingShellHost failing;
    RunWindowStage(96);
    UINT_PTR timer = SetTimer(nullptr, 0, 10, ClickTheAuthorsName);
    SendMessageA(MainWindowHandle(), WM_SYSCOMMAND, kAboutCommand, 0);
    KillTimer(nullptr, timer);
    ASSERT_EQ(failing.asked.size(), 1u);
    EXPECT_EQ(failing.asked[0].title, "Error");
    EXPECT_EQ(failing.asked[0].text, "The About box could not be shown.\r\n\r\nno shell");
    EXPECT_EQ(failing.asked[0].owner, MainWindowHandle());
    EXPECT_EQ(OwnWindowWithCaption("About..."), nullptr);
    EXPECT_TRUE(IsWindowEnabled(MainWindowHandle()));
}

struct ChoiceCase {
    const char* name;
    std::vector<short> held;  // the car each placeholder holds
    int row;
    std::vector<Choice> choices;
    int chosen;  // item data of the preselected entry, 0 for none
};

class CarChoiceTest : public MainWindowTest, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(CarChoiceTest, SelectingARowOffersTheCarsBuiltOnIt) {
    const ChoiceCase& given = GetParam();
    Hold(given.held);
    RunWindowStage(96);

    SelectRow(given.row);

    EXPECT_TRUE(IsWindowEnabled(Control(kMainCarChoice)));
    std::vector<Choice> choices = Choices();
    EXPECT_THAT(choices, testing::UnorderedElementsAreArray(given.choices));
    EXPECT_EQ(ChosenCar(), given.chosen);
    EXPECT_FALSE(HasPendingChanges());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CarChoiceTest,
    testing::Values(
        ChoiceCase{"OnlyItsStockCar", {1, 2, 3}, 0, {{"Porsche 911 Turbo (EA)", 1}}, 1},
        // Blank authors are left out, an author's own blanks stay, a base in
        // another letter case is not offered, twins are told apart.
        ChoiceCase{"AuthorsBlanksAndTwins",
                   {1, 2, 3},
                   1,
                   {{"Ferrari F50 (EA)", 2}, {"Falcon GT (  Ann )", 4}, {"Blank Author", 6}, {"Twin (Bo)", 8},
                    {"Twin (Bo)", 9}},
                   2},
        ChoiceCase{"SecondTwinHeld",
                   {1, 9, 3},
                   1,
                   {{"Ferrari F50 (EA)", 2}, {"Falcon GT (  Ann )", 4}, {"Blank Author", 6}, {"Twin (Bo)", 8},
                    {"Twin (Bo)", 9}},
                   9},
        ChoiceCase{"NoAuthor", {1, 2, 5}, 2, {{"Jaguar XKR (EA)", 3}, {"XKR Special", 5}}, 5},
        ChoiceCase{"HeldCarBuiltElsewhere", {1, 2, 4}, 2, {{"Jaguar XKR (EA)", 3}, {"XKR Special", 5}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// After a click on empty space in the list no row is selected: a pick then
// goes nowhere, and the drop-down must not show it as applied.
TEST_F(MainWindowTest, APickWithNoRowSelectedChangesNothingAndShowsNothingChosen) {
    RunWindowStage(96);
    SelectRow(1);
    LVITEMA none{};
    none.stateMask = LVIS_SELECTED;
    SendMessageA(Control(kMainList), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    ASSERT_EQ(SendMessageA(Control(kMainList), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), -1);

    PickCar(4);

    EXPECT_EQ(ChosenCar(), 0);
    EXPECT_TRUE(IsWindowEnabled(Control(kMainCarChoice)));
    EXPECT_FALSE(HasPendingChanges());
    for (int row = 0; row < 3; ++row) EXPECT_EQ(CellText(row, 1), gCars(gPlaceholders(row + 1).CarIndex).Name);

    // A row selected again offers its cars with its own car chosen.
    SelectRow(1);
    EXPECT_EQ(ChosenCar(), 2);
}

TEST_F(MainWindowTest, ChoosingACarChangesTheRowAndMakesAChangePending) {
    RunWindowStage(96);
    SelectRow(1);

    PickCar(4);
    EXPECT_EQ(CellText(1, 1), "Falcon GT");
    EXPECT_EQ(CellText(1, 2), "  Ann ");
    EXPECT_EQ(gPlaceholders(2).CarIndex, 4);
    EXPECT_EQ(gAppliedPlaceholders(2).CarIndex, 2);
    EXPECT_TRUE(HasPendingChanges());

    // Back on another row and again: the choice is preselected.
    SelectRow(0);
    SelectRow(1);
    EXPECT_EQ(ChosenCar(), 4);

    PickCar(2);
    EXPECT_EQ(CellText(1, 1), "Ferrari F50");
    EXPECT_EQ(CellText(1, 2), "EA");
    EXPECT_FALSE(HasPendingChanges());
    EXPECT_FALSE(Exists(sample.AssignmentFile()));
}

// The Add Car command adds the package's car; the window refills its own drop-down.
TEST_F(MainWindowTest, AddedCarIsOfferedOnceTheDropDownIsInUse) {
    std::string carList;
    for (int k = 1; k <= gCars.Count(); ++k) carList += CarRecordText(gCars(k));
    WriteFile(sample.app + kCarListFile, carList);
    host.pickedFile = FixturePath("addon\\Falcon GT Street.vtz");  // built on f50
    RunWindowStage(96);
    SendMessageA(Control(kMainAddCar), BM_CLICK, 0, 0);
    ASSERT_EQ(gCars.Count(), 10);
    EXPECT_TRUE(Choices().empty());

    SelectRow(1);
    SendMessageA(Control(kMainAddCar), BM_CLICK, 0, 0);
    EXPECT_THAT(Choices(), testing::Contains(Choice{"Falcon GT Street (Sample Author)", 11}));
    EXPECT_EQ(ChosenCar(), 2);
}

// The web site's name in the help text is drawn pure blue, not underlined,
// and the pointer keeps its arrow over it; a click where the pointer finds it
// opens the site, and one on the help text opens nothing.
TEST_F(MainWindowTest, TheLinkOpensTheSiteWhereItIsDrawn) {
    ClientPixels pixels = PaintedMainWindow(96);
    HWND link = Control(kMainLink);
    EXPECT_THAT(TextOf(link), testing::EndsWith("To download more cars visit: Vantrell Cars"));
    RECT place = PlaceInWindow(link);
    RECT name = pixels.InkBox(place, IsBlueInk), words = pixels.InkBox(place, IsDarkInk);
    ASSERT_LT(name.left, name.right) << "no blue link painted";
    RECT pureBlue = pixels.InkBox(place, [](COLORREF colour) { return colour == RGB(0, 0, 255); });
    EXPECT_LT(pureBlue.left, pureBlue.right) << "the link is not pure blue";
    EXPECT_FALSE(ShowsBlueUnderline(pixels, place));
    POINT onName{(name.left + name.right) / 2, (name.top + name.bottom) / 2}, onWords{words.left + 2, words.top + 3};
    EXPECT_EQ(PointerShapeAt(MainWindowHandle(), onName), LoadCursor(nullptr, IDC_ARROW));

    // The pointer's messages go to what it finds there.
    for (POINT at : {onWords, onName}) {
        HWND found = FoundAt(MainWindowHandle(), at);
        MapWindowPoints(MainWindowHandle(), found, &at, 1);
        SendMessageA(found, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        SendMessageA(found, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
    ASSERT_EQ(host.shellCalls.size(), 1u);
    EXPECT_EQ(host.shellCalls[0].target, "https://vantrell.example/cars/");
    EXPECT_EQ(host.shellCalls[0].workingFolder, "");
}

// The link shows underlined once the pointer is over it, and stays so over
// the other controls, until the pointer moves over the window's background
// or an info text: the help text's own words, or the drop-down's label.
TEST_F(MainWindowTest, TheLinkIsUnderlinedUnderThePointer) {
    ClientPixels painted = PaintedMainWindow(96);
    RECT help = PlaceInWindow(Control(kMainLink));
    RECT name = painted.InkBox(help, IsBlueInk), words = painted.InkBox(help, IsDarkInk);
    auto centre = [](const RECT& box) { return POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2}; };
    auto inside = [](int id) { return POINT{PlaceInWindow(Control(id)).left + 3, PlaceInWindow(Control(id)).top + 3}; };
    POINT onLink = centre(name);
    struct Move {
        const char* over;
        POINT at;
        bool underlined;
    };
    const Move moves[] = {
        {"the link", onLink, true},
        {"the list", centre(PlaceInWindow(Control(kMainList))), true},
        {"Run", centre(PlaceInWindow(Control(kMainRun))), true},
        {"the title", inside(kMainTitle), true},
        {"the picture", inside(kMainPicture), true},
        {"the background", POINT{MulDiv(1875, 96, 1440), MulDiv(2000, 96, 1440)}, false},
        {"the link", onLink, true},
        {"the help text", POINT{words.left + 2, words.top + 3}, false},
        {"the link", onLink, true},
        {"the drop-down's label", inside(kMainInfoChoice), false},
    };
    for (const Move& move : moves) {
        MovePointerTo(MainWindowHandle(), move.at);
        EXPECT_EQ(ShowsBlueUnderline(ClientPixels(MainWindowHandle()), help), move.underlined) << "over " << move.over;
    }
}

// A disabled help text is drawn grey, its link too.
TEST_F(MainWindowTest, ADisabledLinkIsDrawnGrey) {
    RunWindowStage(96);
    EnableWindow(Control(kMainLink), FALSE);
    SetWindowPos(MainWindowHandle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ClientPixels pixels(MainWindowHandle());
    RECT place = PlaceInWindow(Control(kMainLink));
    RECT blue = pixels.InkBox(place, IsBlueInk);
    RECT grey = pixels.InkBox(place, [](COLORREF colour) { return colour == GetSysColor(COLOR_GRAYTEXT); });
    EXPECT_EQ(blue.left, blue.right) << "blue ink in a disabled link";
    EXPECT_LT(grey.left, grey.right) << "no grey text";
}

void PressKey(UINT message, WPARAM key) {
    LPARAM flags = message == WM_SYSCHAR ? LPARAM{1} << 29 : 1;  // bit 29: Alt is down
    MSG press{GetFocus(), message, key, flags, 0, {}};
    DispatchEvent(press);
}

// Access keys and Enter on a focused button press the buttons.
TEST_F(MainWindowTest, KeysPressTheButtons) {
    RunWindowStage(96);
    SetForegroundWindow(MainWindowHandle());
    ASSERT_EQ(GetActiveWindow(), MainWindowHandle());

    PressKey(WM_SYSCHAR, 'r');
    EXPECT_EQ(host.shellCalls.size(), 1u);
    SetFocus(Control(kMainRun));
    PressKey(WM_KEYDOWN, VK_RETURN);
    ASSERT_EQ(host.shellCalls.size(), 2u);
    EXPECT_EQ(host.shellCalls[1].target, sample.game + "NFSHP2.exe");

    SelectRow(1);
    PickCar(4);
    PressKey(WM_SYSCHAR, 'a');
    EXPECT_FALSE(HasPendingChanges());
    EXPECT_EQ(ReadFile(sample.AssignmentFile()), "911t=1\r\nf50=4\r\nxkr=3\r\n");
    EXPECT_TRUE(Exists(sample.GameCar("f50") + "\\falcon.geo"));
    EXPECT_TRUE(host.asked.empty());

    PressKey(WM_SYSCHAR, 'c');
    EXPECT_FALSE(MainWindowHandle());
}

enum class CloseBy { Button, Escape, CloseBox };

void AskToClose(CloseBy how) {
    switch (how) {
        case CloseBy::Button:
            SendMessageA(Control(kMainClose), BM_CLICK, 0, 0);
            break;
        case CloseBy::Escape: {
            SetForegroundWindow(MainWindowHandle());
            SetFocus(Control(kMainRun));
            ASSERT_EQ(GetActiveWindow(), MainWindowHandle());
            MSG key{GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1, 0, {}};
            DispatchEvent(key);
            break;
        }
        case CloseBy::CloseBox:
            SendMessageA(MainWindowHandle(), WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
    }
}

struct CloseCase {
    const char* name;
    CloseBy how;
    bool pending;
    std::vector<int> answers;
    bool closes;
    const char* assignment;  // the file afterwards; "" when not written
};

class CloseTest : public MainWindowTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, ClosingAsksOnlyAboutPendingChanges) {
    const CloseCase& given = GetParam();
    RunWindowStage(96);
    HWND window = MainWindowHandle();
    if (given.pending) gPlaceholders(2).CarIndex = 4;
    host.answers.assign(given.answers.begin(), given.answers.end());

    for (std::size_t attempt = 0; attempt < std::max<std::size_t>(1, given.answers.size()); ++attempt)
        AskToClose(given.how);

    EXPECT_EQ(host.asked.size(), given.answers.size());
    for (const AskedMessage& asked : host.asked) {
        EXPECT_EQ(asked.text, "Do you want to apply changes before closing?");
        EXPECT_EQ(asked.title, "Close");
        EXPECT_EQ(asked.style, 35u);
        EXPECT_EQ(asked.owner, window);
    }
    EXPECT_EQ(IsWindow(window), !given.closes);
    EXPECT_EQ(QuitPosted(), given.closes);
    EXPECT_EQ(MainWindowHandle() == nullptr, given.closes);
    std::string assignment = Exists(sample.AssignmentFile()) ? ReadFile(sample.AssignmentFile()) : "";
    EXPECT_EQ(assignment, given.assignment);
    bool rebuilt = Exists(sample.GameCar("f50") + "\\falcon.geo");
    EXPECT_EQ(rebuilt, given.assignment[0] != '\0');
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CloseTest,
    testing::Values(CloseCase{"NothingPendingAsksNothing", CloseBy::Button, false, {}, true, ""},
                    CloseCase{"CloseBoxWithNothingPending", CloseBy::CloseBox, false, {}, true, ""},
                    CloseCase{"CancelKeepsTheWindowAndAsksAgain", CloseBy::Button, true, {IDCANCEL, IDCANCEL}, false,
                              ""},
                    CloseCase{"EscapeCancelled", CloseBy::Escape, true, {IDCANCEL}, false, ""},
                    CloseCase{"NoWritesNothing", CloseBy::Escape, true, {IDNO}, true, ""},
                    CloseCase{"YesAppliesFirst", CloseBy::CloseBox, true, {IDYES}, true,
                              "911t=1\r\nf50=4\r\nxkr=3\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Shutting down asks the closing question, but another program may still
// cancel the shutdown: only a session that really ends ends the program.
TEST_F(MainWindowTest, ACancelledShutdownLeavesVantrellRunning) {
    RunWindowStage(96);
    HWND window = MainWindowHandle();
    gPlaceholders(2).CarIndex = 4;

    host.answers = {IDNO};
    EXPECT_TRUE(SendMessageA(window, WM_QUERYENDSESSION, 0, 0));
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].text, "Do you want to apply changes before closing?");
    SendMessageA(window, WM_ENDSESSION, FALSE, 0);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(MainWindowHandle(), window);
    EXPECT_FALSE(QuitPosted());
    EXPECT_TRUE(HasPendingChanges());

    host.answers = {IDCANCEL};
    EXPECT_FALSE(SendMessageA(window, WM_QUERYENDSESSION, 0, 0));
    EXPECT_TRUE(IsWindow(window));

    host.answers = {IDNO};
    EXPECT_TRUE(SendMessageA(window, WM_QUERYENDSESSION, 0, 0));
    SendMessageA(window, WM_ENDSESSION, TRUE, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(QuitPosted());
    EXPECT_EQ(host.asked.size(), 3u);
    EXPECT_FALSE(Exists(sample.AssignmentFile()));
}

// A status notice the system will not make fails the command that shows it.
TEST_F(MainWindowTest, ANoticeThatCannotBeMadeFailsItsCommand) {
    RunWindowStage(96);
    SelectRow(1);
    PickCar(4);
    WindowRefusal refusal("VantrellStatus");

    SendMessageA(Control(kMainApply), BM_CLICK, 0, 0);

    EXPECT_GE(refusal.refused, 1);
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].title, "Error");
    EXPECT_THAT(host.asked[0].text, HasSubstr("Applying changes failed."));
    EXPECT_THAT(host.asked[0].text, HasSubstr("Could not create the window"));
    EXPECT_TRUE(HasPendingChanges());
    EXPECT_FALSE(Exists(sample.AssignmentFile()));
    EXPECT_TRUE(IsWindowEnabled(Control(kMainApply)));
}

// While Apply runs and lets events through, nothing starts a second command.
constexpr UINT kMenuEntries[] = {SC_CLOSE, kRemoveCarsCommand, kAboutCommand};

TEST_F(MainWindowTest, NoSecondCommandStartsWhileOneRuns) {
    RunWindowStage(96);
    SelectRow(1);
    PickCar(4);
    bool tried = false;
    std::vector<std::pair<int, bool>> enabledDuringApply;
    std::vector<UINT> menuStates;
    host.onPump = [&] {
        if (tried) return;
        tried = true;
        for (int id : {kMainList, kMainCarChoice, kMainRun, kMainAddCar, kMainApply, kMainClose})
            enabledDuringApply.emplace_back(id, IsWindowEnabled(Control(id)));
        for (UINT entry : kMenuEntries)
            menuStates.push_back(GetMenuState(GetSystemMenu(MainWindowHandle(), FALSE), entry, MF_BYCOMMAND));
        for (int id : {kMainApply, kMainRun, kMainAddCar, kMainClose})
            SendMessageA(MainWindowHandle(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                         reinterpret_cast<LPARAM>(Control(id)));
        // Neither system-menu entry opens its modal window inside the copying.
        for (UINT entry : {kAboutCommand, kRemoveCarsCommand})
            SendMessageA(MainWindowHandle(), WM_SYSCOMMAND, entry, 0);
        SendMessageA(MainWindowHandle(), WM_CLOSE, 0, 0);
    };

    SendMessageA(Control(kMainApply), BM_CLICK, 0, 0);

    ASSERT_TRUE(tried);
    for (const auto& [id, enabled] : enabledDuringApply) EXPECT_FALSE(enabled) << "control " << id;
    ASSERT_EQ(menuStates.size(), std::size(kMenuEntries));
    for (UINT state : menuStates) EXPECT_TRUE(state & MF_GRAYED);
    EXPECT_TRUE(host.asked.empty());
    EXPECT_TRUE(host.shellCalls.empty());
    EXPECT_TRUE(host.dialogRequests.empty());
    EXPECT_TRUE(IsWindow(MainWindowHandle()));
    EXPECT_FALSE(HasPendingChanges());
    for (int id : {kMainList, kMainCarChoice, kMainRun, kMainAddCar, kMainApply, kMainClose})
        EXPECT_TRUE(IsWindowEnabled(Control(id))) << "control " << id;
    for (UINT entry : kMenuEntries)
        EXPECT_FALSE(GetMenuState(GetSystemMenu(MainWindowHandle(), FALSE), entry, MF_BYCOMMAND) & MF_GRAYED) << entry;
}

TEST_F(MainWindowTest, FailedApplyIsReportedOnceAndTheWindowGoesOn) {
    RunWindowStage(96);
    SelectRow(1);
    PickCar(4);
    std::string locked = sample.GameCar("f50") + "\\car.ini";
    HANDLE lock = CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);

    SendMessageA(Control(kMainApply), BM_CLICK, 0, 0);
    CloseHandle(lock);

    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].title, "Error");
    EXPECT_EQ(host.asked[0].owner, MainWindowHandle());
    EXPECT_THAT(host.asked[0].text, HasSubstr("Applying changes failed."));
    EXPECT_THAT(host.asked[0].text, HasSubstr(locked));
    EXPECT_TRUE(HasPendingChanges());
    EXPECT_TRUE(IsWindowEnabled(Control(kMainApply)));
    HWND status = StatusWindowHandle();
    EXPECT_FALSE(status && IsWindowVisible(status));

    // The next try, with the file free again, goes through.
    SendMessageA(Control(kMainApply), BM_CLICK, 0, 0);
    EXPECT_EQ(host.asked.size(), 1u);
    EXPECT_FALSE(HasPendingChanges());
}

}  // namespace

// Once the main window is up it owns the CD prompt, so a click on it cannot
// bury the prompt in the middle of an apply.
TEST_F(MainWindowTest, CdPromptDuringApplyIsOwnedByTheMainWindow) {
    RunWindowStage(96);
    SelectRow(1);
    PickCar(4);
    RemoveTree(sample.app + "stockcars");  // so the CD is needed
    DeleteFileA((sample.cd + "NFSHP2.exe").c_str());

    // Called as the button would call it: Cancel ends the program by throwing
    // in tests, which must not cross the window procedure.
    EXPECT_THROW(ApplyChanges(), ProgramEnded);

    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].title, "Insert NFS HP2 CD");
    EXPECT_EQ(host.asked[0].owner, MainWindowHandle());
}
