/*
 * Tests for the start-up status notice: each test drives it through ShowStatus, HideStatus,
 * DestroyStatusWindow, SetStatusOwner or SetStatusDpi, then reads the real window back with Win32
 * queries. TearDown destroys the notice, then any main window the test made, then clears the
 * owner, so every test starts with no notice and no owner. The DPI fixture also resets the DPI
 * afterwards. The helpers read a client area in screen coordinates, take the first STATIC child as
 * the label, and read window text.
 */
#include <gtest/gtest.h>

#include "startup/frmStatus.h"

namespace {

RECT ClientOnScreen(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    // Passing the RECT as two POINTs maps both corners at once, so the client area and the label's
    // area land in the same screen coordinates and can be subtracted.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

HWND Label(HWND window) { return FindWindowExA(window, nullptr, "STATIC", nullptr); }

std::string TextOf(HWND window) {
    char text[256];
    GetWindowTextA(window, text, sizeof text);
    // Texts longer than 255 characters come back cut to fit the buffer.
    return text;
}

class StatusWindowTest : public testing::Test {
protected:
    void TearDown() override {
        DestroyStatusWindow();
        if (owner_) DestroyWindow(owner_);
        // The owner is cleared last, so a later test that makes no main window shows an unowned
        // notice.
        SetStatusOwner(nullptr);
    }
    HWND MakeVisibleMainWindow() {
        owner_ = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, nullptr,
                                 nullptr, nullptr, nullptr);
        SetStatusOwner(owner_);
        return owner_;
    }
    HWND owner_ = nullptr;
};

class StatusWindowDpiTest : public StatusWindowTest, public testing::WithParamInterface<int> {
protected:
    void TearDown() override {
        StatusWindowTest::TearDown();
        // Runs after the base TearDown has destroyed the notice, so the next test creates it again
        // with DPI 0 set.
        SetStatusDpi(0);
    }
};

// The same layout at every DPI: 4800 x 495 twips, the label 120 twips down.
TEST_P(StatusWindowDpiTest, LooksAsGiven) {
    int dpi = GetParam();
    SetStatusDpi(dpi);
    ShowStatus("Checking for NFS HP2 CD...");
    HWND window = StatusWindowHandle();
    ASSERT_TRUE(window);
    EXPECT_TRUE(IsWindowVisible(window));
    RECT client = ClientOnScreen(window);
    // At 96 dpi the width is 4800*96/1440 = 320 px, at 120 it is 400 px and at 144 it is 480 px;
    // the height 495*144/1440 = 49.5 is rounded by MulDiv to 50.
    EXPECT_EQ(client.right - client.left, MulDiv(4800, dpi, 1440));
    EXPECT_EQ(client.bottom - client.top, MulDiv(495, dpi, 1440));

    RECT frame;
    GetWindowRect(window, &frame);
    // Integer halving of the frame and of the screen can each lose half a pixel, hence the
    // tolerance of 1.
    EXPECT_NEAR((frame.left + frame.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR((frame.top + frame.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);

    LONG style = GetWindowLongA(window, GWL_STYLE), exStyle = GetWindowLongA(window, GWL_EXSTYLE);
    // WS_CAPTION is two style bits, so only both set together make a title bar; one of them alone
    // passes.
    EXPECT_NE(style & WS_CAPTION, WS_CAPTION);  // no title bar
    EXPECT_FALSE(style & WS_SYSMENU);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);  // not in the task bar
    EXPECT_FALSE(exStyle & WS_EX_APPWINDOW);
    // With no owner set, the notice has no owner.
    EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);

    HWND label = Label(window);
    EXPECT_EQ(TextOf(label), "Checking for NFS HP2 CD...");
    EXPECT_TRUE(GetWindowLongA(label, GWL_STYLE) & SS_CENTER);
    RECT labelRect = ClientOnScreen(label);
    // 120 twips are 8 px at 96 dpi and 12 px at 144 dpi.
    EXPECT_EQ(labelRect.top - client.top, MulDiv(120, dpi, 1440));
    EXPECT_NEAR((labelRect.left + labelRect.right) / 2, (client.left + client.right) / 2, 1);
    LOGFONTA font{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_STREQ(font.lfFaceName, "Arial");
    // A negative lfHeight gives the character height: -8.25*96/72 = -11, and at 144 dpi -16.5, so
    // either -16 or -17 passes.
    EXPECT_NEAR(font.lfHeight, -8.25 * dpi / 72, 0.5);
}

INSTANTIATE_TEST_SUITE_P(Dpi, StatusWindowDpiTest, testing::Values(96, 120, 144));

TEST_F(StatusWindowTest, NewTextChangesInPlace) {
    ShowStatus("Applying changes...");
    HWND window = StatusWindowHandle();
    RECT before;
    GetWindowRect(window, &before);
    // Moves the notice away from the centre so the next check can show that new text neither
    // recentres nor recreates it.
    SetWindowPos(window, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowStatus("Deleting old car files...");
    RECT after;
    GetWindowRect(window, &after);
    EXPECT_EQ(StatusWindowHandle(), window);
    EXPECT_EQ(after.left, 5);
    EXPECT_EQ(TextOf(Label(window)), "Deleting old car files...");
}

TEST_F(StatusWindowTest, WideTextOverhangsBothEdges) {
    // 200 'W's are far wider than the notice, and the centred label spills past both sides; 320 is
    // the 4800-twip width at the default 96 dpi.
    ShowStatus(std::string(200, 'W'));
    HWND window = StatusWindowHandle();
    RECT client = ClientOnScreen(window), label = ClientOnScreen(Label(window));
    EXPECT_LT(label.left, client.left);
    EXPECT_GT(label.right, client.right);
    EXPECT_EQ(client.right - client.left, 320);
}

TEST_F(StatusWindowTest, HideKeepsTheWindowAndHidingTwiceIsHarmless) {
    // Hiding before any ShowStatus must not fail; a null handle reads as not visible.
    HideStatus();
    EXPECT_FALSE(IsWindowVisible(StatusWindowHandle()));
    ShowStatus("x");
    HideStatus();
    HideStatus();
    EXPECT_TRUE(StatusWindowHandle());
    EXPECT_FALSE(IsWindowVisible(StatusWindowHandle()));
}

TEST_F(StatusWindowTest, OwnedByTheMainWindowOnceItIsVisible) {
    // The main window becomes the owner only while it is visible; the owner is chosen again at
    // each ShowStatus, so hiding the main window leaves the next showing unowned.
    HWND main = MakeVisibleMainWindow();
    ShowStatus("Applying changes...");
    EXPECT_EQ(GetWindow(StatusWindowHandle(), GW_OWNER), main);
    ShowWindow(main, SW_HIDE);
    ShowStatus("Again");
    EXPECT_EQ(GetWindow(StatusWindowHandle(), GW_OWNER), nullptr);
}

TEST_F(StatusWindowTest, CreatedAgainCentredAfterDestruction) {
    ShowStatus("one");
    // Moves the notice to the corner, so that centring after recreation shows no position is kept
    // once the window is destroyed.
    SetWindowPos(StatusWindowHandle(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    DestroyStatusWindow();
    EXPECT_EQ(StatusWindowHandle(), nullptr);
    ShowStatus("two");
    RECT frame;
    GetWindowRect(StatusWindowHandle(), &frame);
    EXPECT_NEAR((frame.left + frame.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
}

}  // namespace
