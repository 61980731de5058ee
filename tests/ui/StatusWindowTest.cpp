/*
 * Tests the status notice: a captionless tool window with one label, sized in twips scaled by the
 * DPI, centred on the screen, reused by later ShowStatus calls and owned by the main window only
 * while that window is visible. The helpers copy what is on screen into a readable bitmap, so
 * tests can check that the notice is fully painted when ShowStatus returns and that the text ink
 * is centred. The notice, the owner and the DPI are shared state, so TearDown resets each of them
 * after every test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/Texts.h"
#include "ui/Layout.h"
#include "ui/frmStatus.h"

namespace {

// MapWindowPoints treats the RECT as its two corner POINTs, so the size is unchanged but the
// label's and the notice's rectangles become directly comparable.
RECT ClientOnScreen(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

// The first child window is taken as the label.
HWND Label(HWND window) { return GetWindow(window, GW_CHILD); }

// The window's client area as it is painted, read back from the window itself.
std::vector<COLORREF> PaintedPixels(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    // The client origin is 0,0, so right and bottom are the width and height, and right times
    // bottom is the pixel count copied below.
    HDC screen = GetDC(window), memory = CreateCompatibleDC(screen);
    const DWORD* bits = nullptr;
    ScopedGdiObject<HBITMAP> bitmap = ReadableBitmap(memory, SIZE{client.right, client.bottom}, &bits);
    HGDIOBJ previous = SelectObject(memory, bitmap.get());
    BitBlt(memory, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
    // Batched GDI work has to reach the bitmap before its bits are copied into the vector.
    GdiFlush();
    std::vector<COLORREF> pixels(bits, bits + client.right * client.bottom);
    // The old bitmap goes back into the memory DC before the DC is deleted, so the scoped bitmap
    // is no longer selected when it is released.
    SelectObject(memory, previous);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    return pixels;
}

// What a full repaint of the notice and its label draws.
std::vector<COLORREF> RepaintedPixels(HWND window) {
    // RDW_ALLCHILDREN takes in the label and RDW_UPDATENOW paints before returning, so the capture
    // shows a fresh full paint.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return PaintedPixels(window);
}

// Halfway between the leftmost and the rightmost column where anything but
// the background is painted.
int InkMiddle(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    std::vector<COLORREF> pixels = PaintedPixels(window);
    // The top-left pixel is taken as the background and i % width gives the column; at width 320
    // with ink in columns 100 to 219 the result is 159.
    int left = client.right, right = -1;
    for (int i = 0; i < std::ssize(pixels); ++i)
        if (pixels[i] != pixels.front()) {
            left = std::min<int>(left, i % client.right);
            right = std::max<int>(right, i % client.right);
        }
    return (left + right) / 2;
}

class StatusWindowTest : public testing::Test {
protected:
    // The notice goes first, then the owner window, and the owner setting is cleared so no later
    // test sees a destroyed handle.
    void TearDown() override {
        DestroyStatusWindow();
        if (owner_) DestroyWindow(owner_);
        SetStatusOwner(nullptr);
    }
    HWND MakeVisibleMainWindow() {
        // A plain visible top-level window at 10,10 and 300 by 200, registered as the candidate
        // owner.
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
        // The DPI set by the parameter is reset so later tests do not inherit it.
        SetStatusDpi(0);
    }
};

// The same layout at every DPI: 4800 x 495 twips, the label 120 twips down.
TEST_P(StatusWindowDpiTest, LooksAsGiven) {
    // 1440 twips make an inch: at 96 DPI the client is 320 by 33 pixels and the label sits 8
    // pixels down.
    int dpi = GetParam();
    SetStatusDpi(dpi);
    ShowStatus("Checking for NFS HP2 CD...");
    HWND window = StatusWindowHandle();
    ASSERT_TRUE(window);
    EXPECT_TRUE(IsWindowVisible(window));
    RECT client = ClientOnScreen(window);
    EXPECT_EQ(client.right - client.left, MulDiv(4800, dpi, 1440));
    EXPECT_EQ(client.bottom - client.top, MulDiv(495, dpi, 1440));

    RECT frame;
    GetWindowRect(window, &frame);
    // A tolerance of one pixel absorbs odd sizes that cannot be split exactly in half.
    EXPECT_NEAR((frame.left + frame.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR((frame.top + frame.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);

    LONG style = GetWindowLongA(window, GWL_STYLE), exStyle = GetWindowLongA(window, GWL_EXSTYLE);
    EXPECT_NE(style & WS_CAPTION, WS_CAPTION);  // no title bar
    EXPECT_FALSE(style & WS_SYSMENU);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);  // not in the task bar
    EXPECT_FALSE(exStyle & WS_EX_APPWINDOW);
    // No main window is set in this test, so the notice has no owner.
    EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);

    HWND label = Label(window);
    EXPECT_EQ(TextOf(label), "Checking for NFS HP2 CD...");
    // Centred (the glyphs' own margins shift the ink by a few pixels).
    EXPECT_NEAR(InkMiddle(window), (client.right - client.left) / 2, 6);
    RECT labelRect = ClientOnScreen(label);
    EXPECT_EQ(labelRect.top - client.top, MulDiv(120, dpi, 1440));
    EXPECT_NEAR((labelRect.left + labelRect.right) / 2, (client.left + client.right) / 2, 1);
    LOGFONTA font{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_STREQ(font.lfFaceName, "Arial");
    // A negative height is the character height: 8.25 points at 96 DPI give -11.
    EXPECT_NEAR(font.lfHeight, -8.25 * dpi / 72, 0.5);
}

INSTANTIATE_TEST_SUITE_P(Dpi, StatusWindowDpiTest, testing::Values(96, 120, 144));

// What reads a label's text (accessibility tools, GetWindowText) reads the
// notice's, cut to the buffer it gives as a system label's would be.
TEST_F(StatusWindowTest, TheLabelAnswersForItsText) {
    ShowStatus("Checking for NFS HP2 CD...");
    HWND label = Label(StatusWindowHandle());
    // The text has 26 characters.
    EXPECT_EQ(GetWindowTextLengthA(label), 26);
    char text[8] = "xxxxxxx";
    // A 5-byte buffer takes 4 characters and the terminator; the count returned leaves the
    // terminator out.
    EXPECT_EQ(GetWindowTextA(label, text, 5), 4);
    EXPECT_STREQ(text, "Chec");
    // With wParam 0 nothing is written and 0 is returned.
    EXPECT_EQ(SendMessageA(label, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(text)), 0);
    EXPECT_STREQ(text, "Chec") << "a zero-sized buffer is left alone";
}

TEST_F(StatusWindowTest, NewTextChangesInPlace) {
    ShowStatus("Applying changes...");
    HWND window = StatusWindowHandle();
    RECT before;
    GetWindowRect(window, &before);
    // The notice is moved away from the centre; the second ShowStatus must keep that place and the
    // same handle.
    SetWindowPos(window, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowStatus("Deleting old car files...");
    RECT after;
    GetWindowRect(window, &after);
    EXPECT_EQ(StatusWindowHandle(), window);
    EXPECT_EQ(after.left, 5);
    EXPECT_EQ(TextOf(Label(window)), "Deleting old car files...");
}

// The caller goes on working without letting events run: whatever ShowStatus
// leaves unpainted stays wrong on screen until the work is done.
TEST_F(StatusWindowTest, TheWholeNoticeIsPaintedWhenShowStatusReturns) {
    struct Change {
        const char* before;
        const char* after;
        bool hiddenBetween;
    };
    const std::string wide(200, 'W');
    // Longer to shorter, shorter to longer, equal length, one character to many and back, a hide
    // in between, and text wider than the notice.
    const Change changes[] = {
        {"Applying changes...", "Checking for NFS HP2 CD...", false},
        {"Checking for NFS HP2 CD...", "Applying changes...", false},
        {"Copying file part1.viv for 'f50'...", "Copying file part2.viv for 'f50'...", false},
        {"x", "Copying file addon.geo for 'diablovt'...", false},
        {"Copying file addon.geo for 'diablovt'...", "x", false},
        {"Applying changes...", "Copying file part10.viv for 'murcie'...", true},
        {"Deleting old car files...", wide.c_str(), false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(std::string(change.before) + " -> " + change.after);
        ShowStatus(change.before);
        if (change.hiddenBetween) HideStatus();
        ShowStatus(change.after);
        HWND window = StatusWindowHandle();
        // No invalid region left on the notice or the label means nothing is still waiting for
        // WM_PAINT.
        EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
        EXPECT_FALSE(GetUpdateRect(Label(window), nullptr, FALSE));
        std::vector<COLORREF> shown = PaintedPixels(window);
        // Some pixel must differ from the top-left one; then the capture must match a full
        // repaint, so no stale area remains.
        ASSERT_NE(std::count(shown.begin(), shown.end(), shown.front()), std::ssize(shown)) << "nothing drawn";
        EXPECT_TRUE(shown == RepaintedPixels(window));
    }
}

TEST_F(StatusWindowTest, WideTextOverhangsBothEdges) {
    ShowStatus(std::string(200, 'W'));
    HWND window = StatusWindowHandle();
    RECT client = ClientOnScreen(window), label = ClientOnScreen(Label(window));
    // The label grows past both edges, while the notice keeps 320 pixels, which is 4800 twips at
    // 96 DPI.
    EXPECT_LT(label.left, client.left);
    EXPECT_GT(label.right, client.right);
    EXPECT_EQ(client.right - client.left, 320);
}

TEST_F(StatusWindowTest, HideKeepsTheWindowAndHidingTwiceIsHarmless) {
    // Hiding before anything was shown must not fail; IsWindowVisible is false whether the handle
    // is null or hidden.
    HideStatus();
    EXPECT_FALSE(IsWindowVisible(StatusWindowHandle()));
    ShowStatus("x");
    HideStatus();
    HideStatus();
    EXPECT_TRUE(StatusWindowHandle());
    EXPECT_FALSE(IsWindowVisible(StatusWindowHandle()));
}

TEST_F(StatusWindowTest, OwnedByTheMainWindowOnceItIsVisible) {
    HWND main = MakeVisibleMainWindow();
    ShowStatus("Applying changes...");
    EXPECT_EQ(GetWindow(StatusWindowHandle(), GW_OWNER), main);
    // Ownership is decided again on each ShowStatus, so once the main window is hidden the notice
    // has no owner.
    ShowWindow(main, SW_HIDE);
    ShowStatus("Again");
    EXPECT_EQ(GetWindow(StatusWindowHandle(), GW_OWNER), nullptr);
}

TEST_F(StatusWindowTest, CreatedAgainCentredAfterDestruction) {
    ShowStatus("one");
    // The notice is moved to the corner and destroyed; the new one must be centred again, so no
    // position is remembered.
    SetWindowPos(StatusWindowHandle(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    DestroyStatusWindow();
    EXPECT_EQ(StatusWindowHandle(), nullptr);
    ShowStatus("two");
    RECT frame;
    GetWindowRect(StatusWindowHandle(), &frame);
    EXPECT_NEAR((frame.left + frame.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
}

}  // namespace
