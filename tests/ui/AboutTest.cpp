/*
 * Runs the real modal About box over a TestWindow owner and checks its layout, painting, texts,
 * keys, clicks and pointer feedback. Each test queues steps with owner.Script and then calls
 * ShowAboutBox, which returns only after the box has closed. Steps therefore record what they
 * measure into locals captured by reference, and the checks run after the call. FakeHost records
 * every ShellOpen call, so activating the mail link can be checked without opening anything.
 * owner.boxLeftOpen says afterwards whether the last step still found the box open.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/FakeHost.h"
#include "support/Pixels.h"
#include "support/Pointer.h"
#include "support/Texts.h"
#include "ui/AboutDriver.h"
#include "ui/Layout.h"
#include "ui/frmAbout.h"

namespace {

// The target the box passes to the host's ShellOpen when the name is clicked, or activated by
// Enter or Space; the key and click tests compare the first recorded shell call with it.
const char kMailLink[] = "mailto:team@vantrell.example?subject=Vantrell";

// Both coordinates go through TwipsToPixels at one DPI. The default is ScreenDpi(), which the
// click cases use, since they call ShowAboutBox without a DPI.
POINT ClientPointOfTwips(int x, int y, int dpi = ScreenDpi()) { return POINT{TwipsToPixels(x, dpi), TwipsToPixels(y, dpi)}; }

// host is declared before owner, so it is built first and destroyed last, outliving the owner
// window and any box shown over it.
class AboutBoxTest : public testing::Test {
protected:
    FakeHost host;
    TestWindow owner;
};

// Runs once per DPI value listed in the instantiation further down; GetParam() is the DPI handed
// to ShowAboutBox.
class AboutBoxDpiTest : public AboutBoxTest, public testing::WithParamInterface<int> {};

TEST_P(AboutBoxDpiTest, IsModalOverItsOwnerAndLaidOutInTwips) {
    int dpi = GetParam();
    owner.Script({[&](HWND box) {
        ASSERT_NE(box, nullptr);
        // Modality: the box is owned by the test window, which stays disabled while the box runs.
        EXPECT_EQ(GetWindow(box, GW_OWNER), owner.get());
        EXPECT_FALSE(IsWindowEnabled(owner.get()));
        EXPECT_FALSE(GetWindowLongA(box, GWL_EXSTYLE) & WS_EX_APPWINDOW);
        // No taskbar button, no minimize or maximize box and no sizing frame.
        EXPECT_FALSE(GetWindowLongA(box, GWL_STYLE) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));

        RECT client;
        GetClientRect(box, &client);
        // The client area is 4155 by 4740 twips, converted at the test's DPI.
        EXPECT_EQ(client.right, TwipsToPixels(4155, dpi));
        EXPECT_EQ(client.bottom, TwipsToPixels(4740, dpi));
        RECT boxArea, ownerArea;
        GetWindowRect(box, &boxArea);
        GetWindowRect(owner.get(), &ownerArea);
        // Comparing left plus right instead of halved centres avoids rounding twice; the tolerance
        // of 1 covers the integer division used when centring.
        EXPECT_NEAR(boxArea.left + boxArea.right, ownerArea.left + ownerArea.right, 1);
        EXPECT_NEAR(boxArea.top + boxArea.bottom, ownerArea.top + ownerArea.bottom, 1);

        RECT version;
        GetWindowRect(GetDlgItem(box, kAboutVersion), &version);
        // Passing 2 points converts both corners of the RECT from screen to box client
        // coordinates.
        MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&version), 2);
        POINT expected = ClientPointOfTwips(180, 660, dpi);
        EXPECT_EQ(version.left, expected.x);
        EXPECT_EQ(version.top, expected.y);
        EXPECT_EQ(TextOf(GetDlgItem(box, kAboutVersion)), "Version: 1.0   rev 26");
        LOGFONTA font{};
        GetObjectA(reinterpret_cast<HFONT>(SendMessageA(GetDlgItem(box, kAboutVersion), WM_GETFONT, 0, 0)),
                   sizeof font, &font);
        // An 8.25-point font as a negative character height in pixels: at 96 DPI that is -11, at
        // 120 DPI -13.75, so -14 passes within 0.5.
        EXPECT_NEAR(font.lfHeight, -8.25 * dpi / 72, 0.5);

        // The one-line labels fit inside the box.
        for (int id : {kAboutName, kAboutVersion, kAboutInfo + 0, kAboutInfo + 5}) {
            RECT label;
            GetWindowRect(GetDlgItem(box, id), &label);
            MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&label), 2);
            EXPECT_LE(label.right, client.right) << id;
        }
    }});
    // The single step leaves the box open, so the driver sets boxLeftOpen and closes it; only then
    // does ShowAboutBox return.
    ShowAboutBox(owner.get(), dpi);
    EXPECT_TRUE(owner.boxLeftOpen);
    // After the return no About box exists and the owner is enabled again.
    EXPECT_EQ(FindAboutBox(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner.get()));
}

// "Programmed by <name> for Vantrell." as painted: the name is pure blue and
// not underlined; its ink stands as far from the words before it as from the
// words after it, about a blank; the pointer finds the link from the name's
// first ink to its last, and the box (which a click closes) on the words
// around it, with the arrow's shape on all of them.
TEST_P(AboutBoxDpiTest, TheCreditLineHasEvenGapsAsPainted) {
    int dpi = GetParam();
    RECT start{}, name{}, end{}, pureBlue{};
    int blank = 0;
    bool underlined = true;
    std::vector<HWND> found;
    std::vector<HCURSOR> shapes;
    HWND link = nullptr, aboutBox = nullptr;
    owner.Script({[&](HWND box) {
        // Topmost before reading screen pixels, because other programs may cover the box.
        SetWindowPos(box, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        aboutBox = box;
        link = GetDlgItem(box, kAboutName);
        // The width of one blank in the label's own font is the upper bound for both gaps checked
        // below.
        blank = TextExtent(link, reinterpret_cast<HFONT>(SendMessageA(link, WM_GETFONT, 0, 0)), " ").cx;
        ClientPixels pixels(box);
        RECT line = PlaceInParent(link);
        // name is the box around the blue ink; start and end are the dark ink to its left and
        // right within the same label.
        name = pixels.InkBox(line, IsBlueInk);
        pureBlue = pixels.InkBox(line, [](COLORREF colour) { return colour == RGB(0, 0, 255); });
        underlined = ShowsBlueUnderline(pixels, line);
        start = pixels.InkBox(RECT{line.left, line.top, name.left, line.bottom}, IsDarkInk);
        end = pixels.InkBox(RECT{name.right, line.top, line.right, line.bottom}, IsDarkInk);
        int middle = (name.top + name.bottom) / 2;
        // Four probes: the first and last ink columns of the name, and just inside the words
        // before and after it. FoundAt should give the link twice, then the box twice.
        for (POINT at : {POINT{name.left, middle}, POINT{name.right - 1, middle}, POINT{start.left + 1, middle},
                         POINT{end.right - 2, middle}}) {
            found.push_back(FoundAt(box, at));
            shapes.push_back(PointerShapeAt(box, at));
        }
    }});
    ShowAboutBox(owner.get(), dpi);
    // Stops before the gap arithmetic if no blue ink was found, since the rectangles would then be
    // empty.
    ASSERT_LT(name.left, name.right) << "no blue name painted";
    EXPECT_LT(pureBlue.left, pureBlue.right) << "the name is not pure blue";
    EXPECT_FALSE(underlined) << "at " << dpi << " DPI";
    EXPECT_EQ(found, (std::vector<HWND>{link, link, aboutBox, aboutBox})) << "at " << dpi << " DPI";
    EXPECT_THAT(shapes, testing::Each(LoadCursor(nullptr, IDC_ARROW)));
    int before = name.left - start.right, after = end.left - name.right;
    // 2 px at 96, 120 and 144 DPI, because 144 / 96 is 1 in integer division, and 3 px at 192 DPI.
    int slack = 1 + dpi / 96;  // the letters' own side bearings
    EXPECT_GT(before, 0);
    EXPECT_GT(after, 0);
    // Gaps are measured ink to ink, so they include the letters' side bearings; the slack absorbs
    // those.
    EXPECT_NEAR(before, after, slack) << "ink gaps " << before << " and " << after << " px at " << dpi << " DPI";
    EXPECT_LE(std::max(before, after), blank + slack);
}

// The texts as the system draws them, on the face colour: every label, and
// the credit line with its blue name, shows exactly that, so no letter is
// moved apart from its neighbours ("EA G AMES", "Programm ed") and none is cut
// off at the label's edge (a line of text beyond the label's box would show
// in the reference and not on screen).
TEST_P(AboutBoxDpiTest, TheTextsAreDrawnWholeAsTheSystemDrawsThem) {
    int dpi = GetParam();
    struct Label {
        int id;
        UINT format;
        // Filled inside the step, while the box is on screen, and read after it has closed.
        InkComparison ink = {};
    };
    std::vector<Label> labels = {{kAboutInfo + 0, DT_LEFT},   {kAboutName, DT_LEFT},       {kAboutVersion, DT_LEFT},
                                 {kAboutInfo + 5, DT_LEFT},   {kAboutInfo + 4, DT_CENTER}, {kAboutInfo + 2, DT_CENTER},
                                 {kAboutInfo + 3, DT_CENTER}};
    owner.Script({[&](HWND box) {
        SetWindowPos(box, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        ClientPixels pixels(box);
        for (Label& label : labels) {
            HWND control = GetDlgItem(box, label.id);
            RECT place = PlaceInParent(control);
            // Room beyond the label for what it would cut off; the lower line is not text.
            RECT compared{place.left, place.top, std::min(place.right + 40, static_cast<LONG>(pixels.Width())),
                          std::min(place.bottom + 40, static_cast<LONG>(TwipsToPixels(4500, dpi)))};
            // Only the disclaimer keeps the extra height below its box; every other label is
            // compared down to its own bottom only.
            if (label.id != kAboutInfo + 3) compared.bottom = place.bottom;
            label.ink = CompareWithSystemDrawing(pixels, control, label.format, compared);
        }
    }});
    ShowAboutBox(owner.get(), dpi);
    for (const Label& label : labels) {
        // Requiring some ink prevents a pass where neither drawing showed anything.
        EXPECT_GT(label.ink.inkPixels, 0) << label.id;
        EXPECT_EQ(label.ink.differing, 0) << label.id << " at " << dpi << " DPI, of " << label.ink.inkPixels
                                          << " ink pixels";
    }
}

// The wrapped notices show every letter: no ink reaches the edge of its label,
// where a letter cut short would end, and the text's wrapped height fits.
TEST_P(AboutBoxDpiTest, TheNoticesAreNotClipped) {
    int dpi = GetParam();
    struct Notice {
        int id;
        RECT ink{}, place{};
        int wrappedHeight = 0;
    };
    std::vector<Notice> notices = {{kAboutInfo + 4}, {kAboutInfo + 2}, {kAboutInfo + 3}};
    owner.Script({[&](HWND box) {
        SetWindowPos(box, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        ClientPixels pixels(box);
        for (Notice& notice : notices) {
            HWND label = GetDlgItem(box, notice.id);
            notice.place = PlaceInParent(label);
            // The lower line crosses the disclaimer's box: only the text above it counts.
            RECT above = notice.place;
            // The disclaimer's box reaches past the lower line at 4500 twips, so ink is sought
            // only above it.
            above.bottom = std::min(above.bottom, static_cast<LONG>(TwipsToPixels(4500, dpi)));
            notice.ink = pixels.InkBox(above, IsInk);
            // GetWindowTextA copies at most 1023 characters plus the terminator, and length is
            // what was copied.
            char text[1024];
            int length = GetWindowTextA(label, text, sizeof text);
            // Measures the wrapped height with the label's own font and width; DT_CALCRECT only
            // sets wrapped.bottom and draws nothing.
            HDC dc = GetDC(label);
            HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0)));
            RECT wrapped{0, 0, notice.place.right - notice.place.left, 0};
            DrawTextA(dc, text, length, &wrapped, DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
            // The old font is put back before the DC is released.
            SelectObject(dc, old);
            ReleaseDC(label, dc);
            notice.wrappedHeight = wrapped.bottom;
        }
    }});
    ShowAboutBox(owner.get(), dpi);
    for (const Notice& notice : notices) {
        EXPECT_LT(notice.ink.left, notice.ink.right) << notice.id << " shows no ink";
        // Strict inequalities: ink touching either edge of the label is read as a letter cut
        // short.
        EXPECT_GT(notice.ink.left, notice.place.left) << notice.id << " at " << dpi << " DPI";
        EXPECT_LT(notice.ink.right, notice.place.right) << notice.id << " at " << dpi << " DPI";
        EXPECT_LT(notice.ink.bottom, TwipsToPixels(4500, dpi)) << notice.id << " at " << dpi << " DPI";
        // The text's wrapped height, measured from the label's top, must end above the lower line.
        EXPECT_LE(notice.place.top + notice.wrappedHeight, TwipsToPixels(4500, dpi)) << notice.id << " at " << dpi;
    }
}

// 100%, 125%, 150% and 200% display scaling.
INSTANTIATE_TEST_SUITE_P(Dpi, AboutBoxDpiTest, testing::Values(96, 120, 144, 192));

// The labels leave what lies beneath them (the lower line crosses the disclaimer's box).
TEST_F(AboutBoxTest, LabelsAreTransparentAndArial) {
    owner.Script({[&](HWND box) {
        HDC dc = CreateCompatibleDC(nullptr);
        for (int id : {kAboutName, kAboutVersion, kAboutInfo + 0, kAboutInfo + 2, kAboutInfo + 3, kAboutInfo + 4,
                       kAboutInfo + 5}) {
            HWND label = GetDlgItem(box, id);
            ASSERT_NE(label, nullptr) << id;
            // The DC is set to OPAQUE first, so a TRANSPARENT result can only come from the box's
            // WM_CTLCOLORSTATIC handler.
            SetBkMode(dc, OPAQUE);
            // Sent straight to the box with a memory DC; the returned value is the brush the label
            // would paint its background with.
            auto brush = reinterpret_cast<HGDIOBJ>(
                SendMessageA(box, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label)));
            EXPECT_EQ(GetBkMode(dc), TRANSPARENT) << id;
            EXPECT_EQ(brush, GetStockObject(NULL_BRUSH)) << id;
            LOGFONTA font{};
            GetObjectA(reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0)), sizeof font, &font);
            EXPECT_STREQ(font.lfFaceName, "Arial") << id;
            // Compares two booleans: only the title label is bold.
            EXPECT_EQ(font.lfWeight == FW_BOLD, id == kAboutInfo + 0) << id;
        }
        DeleteDC(dc);
    }});
    // The step leaves the box open; the driver closes it after the step.
    ShowAboutBox(owner.get());
}

TEST_F(AboutBoxTest, TextsNameTheProgramItsMakerAndZlib) {
    std::string name, credit, rights, acknowledgement, trademarks, disclaimer;
    owner.Script({[&](HWND box) {
        name = TextOf(GetDlgItem(box, kAboutInfo + 0));
        credit = TextOf(GetDlgItem(box, kAboutName));
        rights = TextOf(GetDlgItem(box, kAboutInfo + 5));
        acknowledgement = TextOf(GetDlgItem(box, kAboutInfo + 4));
        trademarks = TextOf(GetDlgItem(box, kAboutInfo + 2));
        disclaimer = TextOf(GetDlgItem(box, kAboutInfo + 3));
    }});
    ShowAboutBox(owner.get());
    EXPECT_EQ(name, "Vantrell");
    EXPECT_EQ(credit, "Programmed by Vantrell Team for Vantrell.");
    EXPECT_NE(rights.find("2002"), std::string::npos);
    // The program contains zlib and no Info-ZIP code.
    EXPECT_NE(acknowledgement.find("zlib"), std::string::npos);
    EXPECT_NE(acknowledgement.find("Jean-loup Gailly and Mark Adler"), std::string::npos);
    EXPECT_EQ(acknowledgement.find("Info-ZIP"), std::string::npos);
    EXPECT_NE(trademarks.find("Electronic Arts"), std::string::npos);
    EXPECT_NE(disclaimer.find("as is"), std::string::npos);
}

// The same fit check as in the DPI test, at the screen's DPI.
TEST_F(AboutBoxTest, TheOneLineLabelsFitInsideTheBox) {
    owner.Script({[&](HWND box) {
        RECT client;
        GetClientRect(box, &client);
        for (int id : {kAboutName, kAboutVersion, kAboutInfo + 0, kAboutInfo + 5}) {
            RECT label;
            GetWindowRect(GetDlgItem(box, id), &label);
            MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&label), 2);
            EXPECT_LE(label.right, client.right) << id;
        }
    }});
    ShowAboutBox(owner.get());
}

// Posts a key press to what has the keyboard: the focused control, else the box.
void PostKey(HWND box, UINT key) {
    HWND focus = GetFocus();
    HWND target = focus && (focus == box || IsChild(box, focus)) ? focus : box;
    // lParam 1 is a repeat count of one; 0xC0000001 also sets the previous-state and transition
    // bits that a key release carries.
    PostMessageA(target, WM_KEYDOWN, key, 1);
    PostMessageA(target, WM_KEYUP, key, 0xC0000001);
}

// keys are posted in order, one step each; closes and mails give the expected outcome.
struct KeyCase {
    const char* name;
    std::vector<UINT> keys;
    bool closes;
    bool mails;
};

class AboutBoxKeyTest : public AboutBoxTest, public testing::WithParamInterface<KeyCase> {};

// Escape and Enter close the box; Tab reaches the mail link, and Enter or
// Space there opens it, leaving the box open.
TEST_P(AboutBoxKeyTest, KeysCloseTheBoxOrOpenTheLink) {
    const KeyCase& c = GetParam();
    std::vector<std::function<void(HWND)>> script;
    HWND focusAfterTab = nullptr, name = nullptr;
    // Brings the box to the foreground first, so that its focus is what GetFocus reports.
    script.push_back([](HWND box) { SetForegroundWindow(box); });
    for (UINT key : c.keys) {
        script.push_back([key](HWND box) {
            // A key that closed the box leaves the later steps with nullptr; they then do nothing.
            if (box) PostKey(box, key);
        });
        // After Tab, one more step reads the focus, one posted message later, when the Tab has
        // been handled.
        if (key == VK_TAB)
            script.push_back([&](HWND box) {
                if (!box) return;
                focusAfterTab = GetFocus();
                name = GetDlgItem(box, kAboutName);
            });
    }
    owner.Script(std::move(script));
    ShowAboutBox(owner.get());
    EXPECT_EQ(owner.boxLeftOpen, !c.closes);
    ASSERT_EQ(host.shellCalls.size(), c.mails ? 1u : 0u);
    if (c.mails) EXPECT_EQ(host.shellCalls[0].target, kMailLink);
    // The focus is checked only for the cases that press Tab.
    if (std::find(c.keys.begin(), c.keys.end(), VK_TAB) != c.keys.end()) EXPECT_EQ(focusAfterTab, name);
}

// TabEscape shows that Escape closes the box even while the link has the focus, without opening
// it.
INSTANTIATE_TEST_SUITE_P(
    Keys, AboutBoxKeyTest,
    testing::Values(KeyCase{"Escape", {VK_ESCAPE}, true, false}, KeyCase{"Enter", {VK_RETURN}, true, false},
                    KeyCase{"TabEnter", {VK_TAB, VK_RETURN}, false, true},
                    KeyCase{"TabSpace", {VK_TAB, VK_SPACE}, false, true},
                    KeyCase{"TabEscape", {VK_TAB, VK_ESCAPE}, true, false}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

struct ClickCase {
    const char* name;
    // The point is computed inside the step, from the box as laid out then.
    POINT (*where)(HWND box);
    bool closes;
};

class AboutBoxClickTest : public AboutBoxTest, public testing::WithParamInterface<ClickCase> {};

TEST_P(AboutBoxClickTest, OnlyTheNameKeepsTheBoxOpenAndOpensTheMailLink) {
    const ClickCase& c = GetParam();
    owner.Script({[&](HWND box) { PostClick(box, c.where(box)); }});
    ShowAboutBox(owner.get());
    EXPECT_EQ(owner.boxLeftOpen, !c.closes);
    if (c.closes) {
        EXPECT_TRUE(host.shellCalls.empty());
    } else {
        ASSERT_EQ(host.shellCalls.size(), 1u);
        EXPECT_EQ(host.shellCalls[0].target, kMailLink);
        // The mail link is opened with an empty working folder.
        EXPECT_EQ(host.shellCalls[0].workingFolder, "");
    }
}

// Only a click on the name's ink keeps the box open; every other point closes it, including the
// credit line's own words at its start and end.
INSTANTIATE_TEST_SUITE_P(
    Targets, AboutBoxClickTest,
    testing::Values(ClickCase{"Name", OnTheName, false},
                    ClickCase{"Background", [](HWND) { return ClientPointOfTwips(60, 4650); }, true},
                    ClickCase{"Line1", [](HWND) { return ClientPointOfTwips(2000, 1380); }, true},
                    ClickCase{"Line2", [](HWND) { return ClientPointOfTwips(2000, 4500); }, true},
                    ClickCase{"Version", [](HWND box) { return InsideLabel(box, kAboutVersion); }, true},
                    ClickCase{"Title", [](HWND box) { return InsideLabel(box, kAboutInfo + 0); }, true},
                    ClickCase{"CreditLine", [](HWND box) { return InsideLabel(box, kAboutName); }, true},
                    ClickCase{"CreditLineEnd", [](HWND box) { return AtLabelEnd(box, kAboutName); }, true},
                    ClickCase{"Trademarks", [](HWND box) { return InsideLabel(box, kAboutInfo + 2); }, true},
                    ClickCase{"Disclaimer", [](HWND box) { return InsideLabel(box, kAboutInfo + 3); }, true},
                    ClickCase{"Acknowledgement", [](HWND box) { return InsideLabel(box, kAboutInfo + 4); }, true},
                    ClickCase{"Rights", [](HWND box) { return InsideLabel(box, kAboutInfo + 5); }, true}),
    [](const testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

// A press on the name released over the version, and a press on the version released over the
// name, form no click. The link is not opened and the box stays open; the last step confirms it is
// still there.
TEST_F(AboutBoxTest, ThePressAndTheReleaseMustMeetOnTheSameThing) {
    POINT name{}, version{};
    owner.Script({[&](HWND box) {
                      name = OnTheName(box);
                      version = InsideLabel(box, kAboutVersion);
                      PostMouse(box, WM_LBUTTONDOWN, name);
                  },
                  [&](HWND box) { PostMouse(box, WM_LBUTTONUP, version); },
                  [&](HWND box) { PostMouse(box, WM_LBUTTONDOWN, version); },
                  [&](HWND box) { PostMouse(box, WM_LBUTTONUP, name); }, [&](HWND box) { EXPECT_NE(box, nullptr); }});
    ShowAboutBox(owner.get());
    EXPECT_TRUE(owner.boxLeftOpen);
    EXPECT_TRUE(host.shellCalls.empty());
}

// A point on the ink of the credit line's words after the name.
POINT OnTheCreditEnd(HWND box) {
    RECT line = PlaceInParent(GetDlgItem(box, kAboutName));
    ClientPixels pixels(box);
    RECT name = pixels.InkBox(line, IsBlueInk);
    RECT words = pixels.InkBox(RECT{name.right, line.top, line.right, line.bottom}, IsDarkInk);
    return POINT{(words.left + words.right) / 2, (words.top + words.bottom) / 2};
}

// The name shows underlined while the pointer is over it, until the pointer
// moves over the box: its background, its labels, the credit line's other words.
TEST_F(AboutBoxTest, TheNameIsUnderlinedOnlyWhileThePointerIsOverIt) {
    struct Move {
        POINT (*where)(HWND box);
        bool underlined;
    };
    // Moves alternate between the name and other places, so every departure from the name is
    // checked on its own.
    const Move moves[] = {
        {OnTheName, true},
        {[](HWND box) { return InsideLabel(box, kAboutVersion); }, false},
        {OnTheName, true},
        {[](HWND box) { return InsideLabel(box, kAboutName); }, false},  // "Programmed by"
        {OnTheName, true},
        {OnTheCreditEnd, false},
        {OnTheName, true},
        {[](HWND box) { return InsideLabel(box, kAboutInfo + 3); }, false},
        {OnTheName, true},
        {[](HWND) { return ClientPointOfTwips(60, 4650); }, false},  // the background
        {OnTheName, true},
    };
    auto readUnderline = [](HWND box) {
        RECT line = PlaceInParent(GetDlgItem(box, kAboutName));
        // Doubles the height downward, so an underline drawn just below the letters' box is still
        // seen.
        line.bottom += line.bottom - line.top;  // an underline may lie below the letters' box
        return ShowsBlueUnderline(ClientPixels(box), line);
    };
    std::vector<std::function<void(HWND)>> script;
    // Before any move the name shows no underline.
    script.push_back([&](HWND box) { EXPECT_FALSE(readUnderline(box)) << "at first"; });
    for (std::size_t at = 0; at < std::size(moves); ++at) {
        // at is captured by value because the loop variable changes; moves lives through
        // ShowAboutBox, so a reference to it holds.
        script.push_back([&, at](HWND box) { PostMouse(box, WM_MOUSEMOVE, moves[at].where(box)); });
        script.push_back([&, at](HWND box) { EXPECT_EQ(readUnderline(box), moves[at].underlined) << "move " << at; });
    }
    owner.Script(std::move(script));
    ShowAboutBox(owner.get());
    EXPECT_TRUE(owner.boxLeftOpen);
}

// A plain TEST, because it needs a FailingShellHost in place of FakeHost; the host is made before
// the owner, as in the fixture.
TEST(AboutBoxFailure, LeavesThroughTheCallerAfterTheBoxHasClosed) {
    FailingShellHost host;
    TestWindow owner;
    owner.Script({[](HWND box) { PostClick(box, OnTheName(box)); }});
    // The exception thrown by ShellOpen when the name is clicked leaves through ShowAboutBox. The
    // checks that follow show that the box was destroyed and the owner re-enabled on the way out.
    EXPECT_THROW(ShowAboutBox(owner.get()), std::runtime_error);
    EXPECT_EQ(FindAboutBox(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner.get()));
}

}  // namespace
