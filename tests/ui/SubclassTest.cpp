/*
 * Tests the subclassing that adds entries to a window's system menu and routes every message
 * through SubclassProc to a WindowMessageHandler. AddSystemMenuEntries keeps the handler and the
 * previous procedure in the window properties "ObjectPointer" and "OldWindowProc" and installs
 * SubclassProc. The handler either handles a message itself, as the About command does by opening
 * the box modally, or forwards it with CallPreviousProcedure. The tests check that forwarded
 * messages arrive unchanged with their result returned, that UnhookWindow restores the old
 * procedure but keeps the properties, and that an exception in the handler unhooks the window and
 * returns 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/FakeHost.h"
#include "ui/AboutDriver.h"
#include "ui/frmAbout.h"
#include "ui/mExternal.h"

namespace {

// Stands in for the main window object: the About entry opens the About box,
// every other message goes on to the window's own procedure, and one chosen
// message fails.
class TestMainObject : public WindowMessageHandler {
public:
    // Counts every message that reaches the handler, forwarded ones included.
    int calls = 0;
    // Zero turns failing off, because the && stops before any comparison.
    UINT failOn = 0;
    LRESULT HandleWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        ++calls;
        if (failOn && message == failOn) throw std::runtime_error("handler failed");
        // wParam is compared whole; the About command answers 1 and is not forwarded.
        if (message == WM_SYSCOMMAND && wParam == kAboutCommand) {
            ShowAboutBox(window);
            return 1;
        }
        return CallPreviousProcedure(window, message, wParam, lParam);
    }
};

struct MenuItem {
    UINT type;
    UINT id;
    std::string text;
    bool operator==(const MenuItem&) const = default;
};

// Items are read by position; only the separator bit of the type is kept, so string items compare
// with type 0.
std::vector<MenuItem> ItemsOf(HMENU menu) {
    std::vector<MenuItem> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[256] = "";
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
        info.dwTypeData = text;
        // cch is the buffer size in characters, which equals its byte size for this char buffer.
        info.cch = sizeof text;
        GetMenuItemInfoA(menu, i, TRUE, &info);
        items.push_back({info.fType & MFT_SEPARATOR, info.wID, text});
    }
    return items;
}

// Reads the procedure now installed, to tell whether SubclassProc or the window's own procedure is
// in place.
WNDPROC ProcedureOf(HWND window) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)); }

class SubclassTest : public testing::Test {
protected:
    // Members are built in declaration order and destroyed in reverse, so the host is created
    // first and destroyed last.
    FakeHost host;
    TestWindow window;
    TestMainObject object;
};

TEST_F(SubclassTest, TheSystemMenuEndsWithRemoveCarsAndCheckCarFoldersThenAboutEachAfterASeparator) {
    std::vector<MenuItem> before = ItemsOf(GetSystemMenu(window.get(), FALSE));
    ASSERT_FALSE(before.empty());
    AddSystemMenuEntries(window.get(), &object);
    std::vector<MenuItem> after = ItemsOf(GetSystemMenu(window.get(), FALSE));
    // Five new items: separator, two entries, separator, About.
    ASSERT_EQ(after.size(), before.size() + 5);
    EXPECT_EQ(std::vector<MenuItem>(after.begin(), after.begin() + before.size()), before);
    // The window's own entries, Close among them (Wine adds one of its own after Close), stay first.
    EXPECT_TRUE(std::any_of(before.begin(), before.end(), [](const MenuItem& item) { return item.id == SC_CLOSE; }));
    EXPECT_EQ(after[before.size()].type, static_cast<UINT>(MFT_SEPARATOR));
    EXPECT_EQ(after[before.size() + 1], (MenuItem{0, 1010, "&Remove Add-on Cars..."}));
    EXPECT_EQ(after[before.size() + 2], (MenuItem{0, 1020, "&Check Car Folders..."}));
    EXPECT_EQ(after[before.size() + 3].type, static_cast<UINT>(MFT_SEPARATOR));
    EXPECT_EQ(after.back(), (MenuItem{0, 1000, "&About..."}));

    // The handler is stored as a WindowMessageHandler pointer and the old procedure as a HANDLE,
    // so each is compared in that form.
    EXPECT_EQ(ProcedureOf(window.get()), &SubclassProc);
    EXPECT_EQ(GetPropA(window.get(), "ObjectPointer"), static_cast<WindowMessageHandler*>(&object));
    EXPECT_EQ(GetPropA(window.get(), "OldWindowProc"), reinterpret_cast<HANDLE>(&TestWindow::Procedure));
}

struct PassCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class PassThroughTest : public SubclassTest, public testing::WithParamInterface<PassCase> {};

TEST_P(PassThroughTest, ReachesThePreviousProcedureUnchanged) {
    const PassCase& c = GetParam();
    AddSystemMenuEntries(window.get(), &object);
    // Cleared so only the message sent below is counted.
    window.received.clear();
    LRESULT result = SendMessageA(window.get(), c.message, c.wParam, c.lParam);
    EXPECT_EQ(object.calls, 1);
    ASSERT_EQ(window.received.size(), 1u);
    const ReceivedMessage& got = window.received[0];
    EXPECT_EQ(got.message, c.message);
    EXPECT_EQ(got.wParam, c.wParam);
    EXPECT_EQ(got.lParam, c.lParam);
    // The value returned by SendMessageA must be the one the previous procedure returned.
    EXPECT_EQ(result, got.result);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, PassThroughTest,
    testing::Values(PassCase{"OwnMessage", WM_APP + 1, 0x12345678, -7},
                    PassCase{"OtherSystemCommand", WM_SYSCOMMAND, 1001, 0},
                    // The identifier is compared whole, not with its low four bits masked.
                    PassCase{"AboutWithLowBitsSet", WM_SYSCOMMAND, 1003, 0},
                    // The main window's own procedure handles Remove Add-on Cars and Check Car Folders.
                    PassCase{"RemoveCars", WM_SYSCOMMAND, 1010, 0},
                    PassCase{"CheckCarFolders", WM_SYSCOMMAND, 1020, 0},
                    PassCase{"AboutAsPlainCommand", WM_COMMAND, 1000, 0},
                    PassCase{"NonClientHitTest", WM_NCHITTEST, 0, MAKELPARAM(150, 150)}),
    [](const testing::TestParamInfo<PassCase>& info) { return std::string(info.param.name); });

TEST_F(SubclassTest, APostedMessageReachesThePreviousProcedureToo) {
    AddSystemMenuEntries(window.get(), &object);
    window.received.clear();
    // A posted message travels through the queue and DispatchMessageA rather than a direct call;
    // the loop drains everything queued, so the search below skips other messages.
    PostMessageA(window.get(), WM_APP + 2, 4, 5);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    auto got = std::find_if(window.received.begin(), window.received.end(),
                            [](const ReceivedMessage& m) { return m.message == WM_APP + 2; });
    ASSERT_NE(got, window.received.end());
    EXPECT_EQ(got->wParam, 4u);
    EXPECT_EQ(got->lParam, 5);
    EXPECT_EQ(got->result, 17);
}

TEST_F(SubclassTest, TheAboutEntryShowsTheBoxModallyOverTheWindowAndAnswers1) {
    AddSystemMenuEntries(window.get(), &object);
    HWND owner = nullptr;
    bool ownerEnabled = true;
    // Run once the box is open: it records the box's owner and whether the window was disabled,
    // then posts a click, and boxLeftOpen is checked below to be false.
    window.Script({[&](HWND box) {
        ASSERT_NE(box, nullptr);
        owner = GetWindow(box, GW_OWNER);
        ownerEnabled = IsWindowEnabled(window.get());
        PostClick(box, POINT{2, 2});
    }});
    window.received.clear();
    // SendMessageA returns only after the modal box has closed.
    LRESULT result = SendMessageA(window.get(), WM_SYSCOMMAND, 1000, 0);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(owner, window.get());
    EXPECT_FALSE(ownerEnabled);
    EXPECT_FALSE(window.boxLeftOpen);
    EXPECT_TRUE(IsWindowEnabled(window.get()));
    for (const ReceivedMessage& got : window.received)
        EXPECT_FALSE(got.message == WM_SYSCOMMAND && got.wParam == 1000) << "passed on";
    // Still subclassed afterwards.
    EXPECT_EQ(ProcedureOf(window.get()), &SubclassProc);
}

TEST_F(SubclassTest, UnhookingRestoresThePreviousProcedureAndKeepsTheProperties) {
    AddSystemMenuEntries(window.get(), &object);
    // After unhooking, the About command goes straight to the window's own procedure, which
    // answers 0 and opens no box.
    UnhookWindow(window.get());
    EXPECT_EQ(ProcedureOf(window.get()), &TestWindow::Procedure);
    EXPECT_NE(GetPropA(window.get(), "ObjectPointer"), nullptr);
    EXPECT_NE(GetPropA(window.get(), "OldWindowProc"), nullptr);
    window.received.clear();
    EXPECT_EQ(SendMessageA(window.get(), WM_SYSCOMMAND, 1000, 0), 0);
    EXPECT_EQ(object.calls, 0);
    ASSERT_EQ(window.received.size(), 1u);  // the previous procedure got it and did nothing with it
    EXPECT_EQ(FindAboutBox(), nullptr);
}

TEST_F(SubclassTest, AWindowNeverHookedIsLeftAsItIs) {
    // Unhooking a window that was never hooked changes nothing.
    UnhookWindow(window.get());
    EXPECT_EQ(ProcedureOf(window.get()), &TestWindow::Procedure);
    // Without an object the subclass procedure sends the message nowhere.
    window.received.clear();
    EXPECT_EQ(SubclassProc(window.get(), WM_APP + 1, 1, 1), 0);
    EXPECT_TRUE(window.received.empty());
}

TEST_F(SubclassTest, AFailureInTheHandlerUnhooksSilently) {
    AddSystemMenuEntries(window.get(), &object);
    object.failOn = WM_APP + 5;
    window.received.clear();
    // The exception stops inside SubclassProc: 0 is returned, nothing is forwarded and the old
    // procedure is put back.
    EXPECT_EQ(SendMessageA(window.get(), WM_APP + 5, 1, 1), 0);
    EXPECT_TRUE(window.received.empty());  // not passed on
    EXPECT_EQ(ProcedureOf(window.get()), &TestWindow::Procedure);
    EXPECT_TRUE(host.asked.empty());
    // The window keeps working on its own procedure.
    EXPECT_EQ(SendMessageA(window.get(), WM_APP + 1, 2, 1), 7);
    // The count stays 1, so the handler is no longer called.
    EXPECT_EQ(object.calls, 1);
}


TEST(SubclassFailure, AFailureWhileTheAboutBoxIsShownUnhooksSilently) {
    FailingShellHost host;
    TestWindow window;
    TestMainObject object;
    AddSystemMenuEntries(window.get(), &object);
    // The click lands on the name label inside the box while a FailingShellHost is in place; the
    // failure must unwind through the modal box, closing it and re-enabling the window.
    window.Script({[](HWND box) { PostClick(box, InsideLabel(box, kAboutName)); }});
    EXPECT_EQ(SendMessageA(window.get(), WM_SYSCOMMAND, 1000, 0), 0);
    EXPECT_EQ(FindAboutBox(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(window.get()));
    EXPECT_EQ(ProcedureOf(window.get()), &TestWindow::Procedure);
    EXPECT_TRUE(host.asked.empty());
}

}  // namespace
