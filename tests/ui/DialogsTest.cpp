/*
 * Tests the open-file helpers and the car information dialog against a FakeHost that records each
 * dialog request and message box and supplies the picked file. The flag and filter tests call the
 * helpers directly. The open-dialog tests inspect the recorded OPENFILENAMEW and the arguments
 * written back. The car information tests run ShowAddInfo modally over a visible owner while an
 * AddInfoScript acts on the open dialog, then check the results once it returns.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <map>

#include "database/CarDatabase.h"
#include "support/FakeHost.h"
#include "support/NestedWindow.h"
#include "support/Pixels.h"
#include "ui/AddInfoDriver.h"
#include "ui/Layout.h"
#include "ui/frmAddInfo.h"
#include "ui/mCommonDialog.h"

using testing::ElementsAre;

namespace {

// Add Car's filter in bar-separated form: four name and pattern pairs, so FilterPairAt indexes 1
// to 4 exist and 5 is past the end.
const std::string kAddCarFilter =
    "All Supported Files|*.zip;*.vtz|Vantrell Addon Cars (*.vtz)|*.vtz|ZIP Files (*.zip)|*.zip|All Files (*.*)|*.*";

// Keeps the terminating NUL, so Nul("Text") is five characters; joined together these build the
// NUL-separated form ConvertFilter produces.
std::string Nul(const char* text) { return std::string(text, std::char_traits<char>::length(text) + 1); }

// ---- The open-file dialog ----

struct FlagsCase {
    bool mustExist, multiSelect, readOnly, hideReadOnly;
    long lFlags;
    DWORD expected;
};

class FlagsTable : public testing::TestWithParam<FlagsCase> {};

TEST_P(FlagsTable, BooleansSetTheirBitsAndOtherFlagsPassExceptHookAndTemplate) {
    const FlagsCase& c = GetParam();
    EXPECT_EQ(OpenDialogFlags(c.mustExist, c.multiSelect, c.readOnly, c.hideReadOnly, c.lFlags), c.expected);
}

// Row one is Add Car's call, giving 0x1005. The last row shows multi-select adding 0x200 and an
// unrelated 0x80000 passing through, for 0x81205. Row four keeps only 0x8 of 0x20 | 0x40 | 0x8,
// dropping the hook and template bits. Row five shows that bits owned by a boolean follow the
// boolean: 0x1000 | 0x4 with every boolean false gives 0.
INSTANTIATE_TEST_SUITE_P(Flags, FlagsTable,
                         testing::Values(FlagsCase{true, false, true, true, 0, 0x1005},  // Add Car's
                                         FlagsCase{false, false, false, false, 0, 0},
                                         FlagsCase{false, true, false, false, 0, 0x200},
                                         FlagsCase{false, false, false, false, 0x20 | 0x40 | 0x8, 0x8},
                                         FlagsCase{false, false, false, false, 0x1000 | 0x4, 0},
                                         FlagsCase{true, true, true, true, 0x80000, 0x81205}));

// Each | or : becomes a NUL and the result ends in two NULs. FilterPairAt is 1-based and returns
// name, NUL, pattern without a trailing NUL. Index 0, or one past the last pair, gives an empty
// string.
TEST(OpenDialogFilter, BarsAndColonsBecomeNulsWithTwoNulsAfter) {
    EXPECT_EQ(ConvertFilter("Text|*.txt"), Nul("Text") + Nul("*.txt") + std::string(1, '\0'));
    EXPECT_EQ(ConvertFilter("Text:*.txt"), ConvertFilter("Text|*.txt"));
    std::string converted = ConvertFilter(kAddCarFilter);
    EXPECT_EQ(FilterPairAt(converted, 1), Nul("All Supported Files") + "*.zip;*.vtz");
    EXPECT_EQ(FilterPairAt(converted, 2), Nul("Vantrell Addon Cars (*.vtz)") + "*.vtz");
    EXPECT_EQ(FilterPairAt(converted, 4), Nul("All Files (*.*)") + "*.*");
    EXPECT_EQ(FilterPairAt(converted, 5), "");
    EXPECT_EQ(FilterPairAt(converted, 0), "");
    EXPECT_EQ(FilterPairAt(ConvertFilter("A:*.a:B:*.b"), 2), Nul("B") + "*.b");
}

// The user picks a file with the second pair in use and the read-only box checked.
class PickingHost : public FakeHost {
public:
    // Acts as a user who switched to the second filter and ticked read-only. After the base host
    // fills in the picked file, it sets nFilterIndex to 2 and adds OFN_READONLY and 0x4000 to
    // Flags.
    BOOL OpenFileDialog(OPENFILENAMEW* request) override {
        BOOL result = FakeHost::OpenFileDialog(request);
        request->nFilterIndex = 2;
        request->Flags |= OFN_READONLY | 0x4000;
        return result;
    }
};

struct DialogArguments {
    std::string fileName = "start.zip", fileTitle = "start", filter = kAddCarFilter;
    bool readOnly = false;
    long filterIndex = 1, flags = 0;

    // The booleans match the flags table's Add Car row, except that read-only comes from the
    // field. Every output field is handed over so ShowOpenDialog can overwrite it.
    bool Show(HWND owner) {
        return ShowOpenDialog(fileName, fileTitle, true, false, readOnly, true, filter, filterIndex, "", "Add Car",
                              "zip", owner, flags);
    }
};

TEST(OpenDialog, FillsTheRecordAndReturnsTheChosenFile) {
    PickingHost host;
    host.pickedFile = "C:\\Downloads\\falcon.vtz";
    DialogArguments arguments;
    ASSERT_TRUE(arguments.Show(kNoOwner));

    ASSERT_EQ(host.dialogRequests.size(), 1u);
    const OPENFILENAMEW& request = host.dialogRequests[0];
    EXPECT_EQ(request.lStructSize, OPENFILENAME_SIZE_VERSION_400W);  // 76 bytes in the 32-bit program
    EXPECT_EQ(request.hwndOwner, nullptr);
    EXPECT_EQ(request.Flags, 0x1004u);  // read-only box not checked at first
    EXPECT_EQ(request.nFilterIndex, 1u);
    EXPECT_EQ(request.nMaxFile, 32768u);  // a path of any length the system allows
    EXPECT_EQ(request.nMaxFileTitle, 260u);
    ASSERT_EQ(host.requestTexts.size(), 1u);
    EXPECT_EQ(host.requestTexts[0].title, "Add Car");
    EXPECT_EQ(host.requestTexts[0].defaultExtension, "zip");
    EXPECT_EQ(host.requestTexts[0].filter, ConvertFilter(kAddCarFilter));

    EXPECT_EQ(arguments.fileName, "C:\\Downloads\\falcon.vtz");
    EXPECT_EQ(arguments.fileTitle, "falcon.vtz");
    EXPECT_EQ(arguments.filterIndex, 2);
    // On success the filter argument shrinks to the chosen pair, here pair 2, in converted
    // NUL-separated form.
    EXPECT_EQ(arguments.filter, Nul("Vantrell Addon Cars (*.vtz)") + "*.vtz");
    // The request's 0x1004, plus the 0x1 and 0x4000 the host added, gives 0x5005. readOnly turns
    // true because of the added read-only bit.
    EXPECT_EQ(arguments.flags, 0x5005);
    EXPECT_TRUE(arguments.readOnly);
}

// A folder whose name the ANSI code page cannot hold, and a path past MAX_PATH,
// come back whole (in UTF-8).
TEST(OpenDialog, ReturnsAFileInAnyFolderWhole) {
    // The two paths are UTF-8 bytes. The expected title is recomputed as everything after the last
    // backslash, so a shortened or re-encoded path fails both checks.
    for (std::string picked : {std::string("C:\\\xD0\x97\xD0\xB0\xD0\xB3\xD1\x80\xD1\x83\xD0\xB7\xD0\xBA\xD0\xB8\\Enzo.vtz"),
                               "C:\\" + std::string(300, 'd') + "\\\xC5\x81\xC3\xB3" "d\xC5\xBA.vtz"}) {
        FakeHost host;
        host.pickedFile = picked;
        DialogArguments arguments;
        ASSERT_TRUE(arguments.Show(kNoOwner));
        EXPECT_EQ(arguments.fileName, picked);
        EXPECT_EQ(arguments.fileTitle, picked.substr(picked.rfind('\\') + 1));
    }
}

TEST(OpenDialog, CancelClearsTheOutputs) {
    FakeHost host;  // picks nothing
    DialogArguments arguments;
    arguments.readOnly = true;
    arguments.flags = 0x80000;
    // 0x1234 is not a real window; only its arrival in the recorded hwndOwner is checked.
    EXPECT_FALSE(arguments.Show(reinterpret_cast<HWND>(0x1234)));
    ASSERT_EQ(host.dialogRequests.size(), 1u);
    EXPECT_EQ(host.dialogRequests[0].hwndOwner, reinterpret_cast<HWND>(0x1234));
    EXPECT_EQ(arguments.fileName, "");
    EXPECT_EQ(arguments.fileTitle, "");
    EXPECT_EQ(arguments.filter, "");
    // A cancel sets filterIndex to -1, not 0, and clears flags even though the caller passed
    // 0x80000.
    EXPECT_EQ(arguments.filterIndex, -1);
    EXPECT_EQ(arguments.flags, 0);
    EXPECT_TRUE(arguments.readOnly);  // left as it was
}

// ---- The car information dialog ----

class AddInfoTest : public testing::Test {
protected:
    FakeHost host;
    HWND owner = nullptr;

    void SetUp() override {
        // Stock cars in another order than sorted, and a placeholder the stock car table does not know.
        gPlaceholders.Clear();
        // Each folder is added with value 1. The item data checked later (2, 5, 4, 1) match the
        // folders' 1-based positions here: z8 is 1 and barch is 5, while traffic's 3 never
        // appears.
        for (const char* folder : {"z8", "911t", "traffic", "f50", "barch"}) gPlaceholders.Add({folder, 1});
        // A visible STATIC window acts as owner, so tests can see it disabled during the dialog
        // and measure the dialog's centring against it.
        owner = CreateWindowExA(0, "STATIC", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 600, 500, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    void TearDown() override {
        DestroyWindow(owner);
        gPlaceholders.Clear();
    }
};

TEST_F(AddInfoTest, OffersThisInstallationsStockPlaceholdersSortedWithTheFirstSelected) {
    std::vector<std::string> texts;
    std::vector<int> data;
    std::string selected, caption;
    bool ownerDisabled = false;
    // The only step reads the list and the owner while the dialog is modal. It then posts a Cancel
    // click, which is handled after the step returns.
    AddInfoScript script({[&](HWND dialog) {
        HWND list = Control(dialog, kCboReplaces);
        texts = ItemTexts(list);
        data = ItemData(list);
        selected = SelectedText(list);
        caption = TextOf(dialog);
        ownerDisabled = !IsWindowEnabled(owner);
        PostMessageA(Control(dialog, kCmdCancel), BM_CLICK, 0, 0);
    }});
    CarInformation information;
    EXPECT_FALSE(ShowAddInfo(owner, information));
    EXPECT_FALSE(script.leftOpen);
    EXPECT_THAT(texts, ElementsAre("911t (Porsche 911 Turbo)", "barch (Ferrari Barchetta)", "f50 (Ferrari F50)",
                                   "z8 (BMW Z8)"));
    EXPECT_THAT(data, ElementsAre(2, 5, 4, 1));
    EXPECT_EQ(selected, "911t (Porsche 911 Turbo)");
    EXPECT_EQ(caption, "Add Car");
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(OpenAddInfo(), nullptr);
}

TEST_F(AddInfoTest, OkWithoutANameKeepsTheDialogThenEnterAcceptsTheValuesAsTyped) {
    bool stillOpen = false;
    std::string authorKept, choiceKept;
    AddInfoScript script({
        [](HWND dialog) {
            Type(dialog, kTxtCAuthor, "Sample Author");
            // With -1 the whole list is searched for an item starting with "f50". This selects
            // "f50 (Ferrari F50)", whose item data 4 ends up in information.placeholder.
            SendMessageA(Control(dialog, kCboReplaces), CB_SELECTSTRING, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>("f50"));
            // OK with a blank name shows the blank-name message through the host and leaves the
            // dialog open. The second step then runs on the same dialog with the author and
            // selection kept.
            PostMessageA(Control(dialog, kCmdOK), BM_CLICK, 0, 0);
        },
        [&](HWND dialog) {
            stillOpen = true;
            authorKept = TextOf(Control(dialog, kTxtCAuthor));
            choiceKept = SelectedText(Control(dialog, kCboReplaces));
            Type(dialog, kTxtCN, "  Falcon GT  ");
            SetFocus(Control(dialog, kTxtCN));
            // Enter in the name box accepts the dialog, and the name is stored with its
            // surrounding spaces.
            PressKey(VK_RETURN);
        },
    });
    CarInformation information;
    EXPECT_TRUE(ShowAddInfo(owner, information));
    EXPECT_FALSE(script.leftOpen);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(authorKept, "Sample Author");
    EXPECT_EQ(choiceKept, "f50 (Ferrari F50)");
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].text, "Car Name cannot be blank!");
    EXPECT_EQ(host.asked[0].title, "Error");
    EXPECT_EQ(host.asked[0].style, static_cast<UINT>(MB_OK | MB_ICONSTOP));
    EXPECT_EQ(information.carName, "  Falcon GT  ");
    EXPECT_EQ(information.author, "Sample Author");
    EXPECT_EQ(information.placeholder, 4);
}

// The blank-name message is a nested modal window: once it has gone, the name
// box has the focus again, so typing goes on there instead of pressing a
// button through its access key ("c" would press Cancel).
TEST_F(AddInfoTest, TheFocusComesBackToTheNameBoxAfterTheBlankNameMessage) {
    // The fake message box runs a nested modal window owned by the dialog, so focus leaves the
    // dialog while it is up.
    host.onAsk = [](const AskedMessage& message) { ShowNestedModalWindow(message.owner); };
    HWND focusAfter = nullptr, nameBox = nullptr;
    std::string typed;
    AddInfoScript script({
        [](HWND dialog) {
            SetForegroundWindow(dialog);
            SetFocus(Control(dialog, kTxtCN));
            PostMessageA(Control(dialog, kCmdOK), BM_CLICK, 0, 0);
        },
        [&](HWND dialog) {
            focusAfter = GetFocus();
            nameBox = Control(dialog, kTxtCN);
            PostMessageA(GetFocus(), WM_CHAR, 'c', 1);
        },
        [&](HWND dialog) { typed = TextOf(Control(dialog, kTxtCN)); },
    });
    CarInformation information;
    // If focus comes back correctly, the dialog is still open after the third step and the script
    // must close it. ShowAddInfo's result therefore proves nothing, and the checks below decide.
    EXPECT_TRUE(ShowAddInfo(owner, information) || script.leftOpen);
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(focusAfter, nameBox);
    EXPECT_EQ(typed, "c");
    EXPECT_TRUE(script.leftOpen) << "the key pressed a button";
}

TEST_F(AddInfoTest, EscapeAndTheCloseBoxCancelAndEachOpeningStartsEmpty) {
    CarInformation information;
    AddInfoScript accepted({[](HWND dialog) {
        Type(dialog, kTxtCN, "First");
        Type(dialog, kTxtCAuthor, "Someone");
        SendMessageA(Control(dialog, kCboReplaces), CB_SETCURSEL, 2, 0);
        PostMessageA(Control(dialog, kCmdOK), BM_CLICK, 0, 0);
    }});
    ASSERT_TRUE(ShowAddInfo(owner, information));

    std::string name = "?", author = "?", selected;
    AddInfoScript escaped({[&](HWND dialog) {
        name = TextOf(Control(dialog, kTxtCN));
        author = TextOf(Control(dialog, kTxtCAuthor));
        selected = SelectedText(Control(dialog, kCboReplaces));
        Type(dialog, kTxtCN, "Second");
        SetFocus(Control(dialog, kTxtCAuthor));
        // Escape from the author box cancels, and the "Second" typed into the name box never
        // reaches untouched.
        PressKey(VK_ESCAPE);
    }});
    CarInformation untouched;
    EXPECT_FALSE(ShowAddInfo(owner, untouched));
    EXPECT_FALSE(escaped.leftOpen);
    EXPECT_EQ(name, "");
    EXPECT_EQ(author, "");
    EXPECT_EQ(selected, "911t (Porsche 911 Turbo)");
    EXPECT_EQ(untouched.carName, "");

    AddInfoScript closed({[](HWND dialog) {
        Type(dialog, kTxtCN, "Third");
        // SC_CLOSE through WM_SYSCOMMAND is what the title bar's close box sends.
        PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    }});
    EXPECT_FALSE(ShowAddInfo(owner, untouched));
    EXPECT_FALSE(closed.leftOpen);
}

TEST_F(AddInfoTest, TextBoxesSelectAllOnFocusAndCarTheirTooltips) {
    DWORD start = 1, end = 0;
    std::map<int, std::string> tips;
    AddInfoScript script({[&](HWND dialog) {
        Type(dialog, kTxtCAuthor, "Sample Author");
        SetFocus(Control(dialog, kTxtCN));
        // Moving focus away and back gives the author box a fresh focus. Its 13-character "Sample
        // Author" must then be selected from 0 to 13.
        SetFocus(Control(dialog, kTxtCAuthor));
        SendMessageA(Control(dialog, kTxtCAuthor), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        HWND tooltip = nullptr;
        // Tooltip windows are top-level, so the desktop's children are walked for a tooltip-class
        // window owned by the dialog. The last match is kept.
        for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window; window = GetWindow(window, GW_HWNDNEXT)) {
            char kind[64] = "";
            GetClassNameA(window, kind, sizeof kind);
            if (GetWindow(window, GW_OWNER) == dialog && std::string(kind) == TOOLTIPS_CLASSA) tooltip = window;
        }
        for (int id : {kTxtCN, kTxtCAuthor, kCboReplaces}) {
            char text[512] = "";
            TTTOOLINFOA tool{};
            // Each tool is looked up by the dialog and the control's handle as its id. If no
            // tooltip was found, the text stays empty and the checks fail.
            tool.cbSize = TTTOOLINFOA_V2_SIZE;
            tool.hwnd = dialog;
            tool.uId = reinterpret_cast<UINT_PTR>(Control(dialog, id));
            tool.lpszText = text;
            if (tooltip) SendMessageA(tooltip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
            tips[id] = text;
        }
        PostMessageA(Control(dialog, kCmdCancel), BM_CLICK, 0, 0);
    }});
    CarInformation information;
    ShowAddInfo(owner, information);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 13u);
    // A tooltip hands out only the first 80 or so characters of its text.
    EXPECT_EQ(tips[kTxtCN], "A name or description for this car. (Required)");
    std::string author = "The author who made this car/add-on. Check the readme file or the website this car was "
                         "downloaded from for more information. (Optional)";
    std::string replaces = "The original NFS HP2 that this new car will add on to or replace. This can usually be "
                           "found in the readme file or notes/comments from the website this file was downloaded "
                           "from. (Required)";
    // Long tips are compared as prefixes: at least 79 characters must come back, matching the
    // start of the full text.
    EXPECT_GE(tips[kTxtCAuthor].size(), 79u);
    EXPECT_EQ(author.substr(0, tips[kTxtCAuthor].size()), tips[kTxtCAuthor]);
    EXPECT_GE(tips[kCboReplaces].size(), 79u);
    EXPECT_EQ(replaces.substr(0, tips[kCboReplaces].size()), tips[kCboReplaces]);
}

class AddInfoDpiTest : public AddInfoTest, public testing::WithParamInterface<int> {};

TEST_P(AddInfoDpiTest, IsLaidOutInTwipsAndCentredOnItsOwner) {
    int dpi = GetParam();
    RECT client{}, box{}, dialogRect{}, ownerRect{}, button{};
    LOGFONTA font{};
    AddInfoScript script({[&](HWND dialog) {
        GetClientRect(dialog, &client);
        GetWindowRect(Control(dialog, kTxtCN), &box);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&box), 2);
        GetWindowRect(Control(dialog, kCmdCancel), &button);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&button), 2);
        GetObjectA(reinterpret_cast<HFONT>(SendMessageA(Control(dialog, kTxtCN), WM_GETFONT, 0, 0)), sizeof font,
                   &font);
        GetWindowRect(dialog, &dialogRect);
        GetWindowRect(owner, &ownerRect);
        PostMessageA(dialog, WM_CLOSE, 0, 0);
    }});
    CarInformation information;
    ShowAddInfo(owner, information, dpi);
    // Position (2640, 2040) and size (1035 by 375) are converted separately, so rounding of the
    // size does not depend on the position.
    RECT cancel{TwipsToPixels(2640, dpi), TwipsToPixels(2040, dpi), TwipsToPixels(2640, dpi) + TwipsToPixels(1035, dpi),
                TwipsToPixels(2040, dpi) + TwipsToPixels(375, dpi)};
    EXPECT_TRUE(EqualRect(&button, &cancel));
    // An 8.25-point font: at 96 DPI lfHeight must be within 0.5 of -8.25 × 96 / 72 = -11.
    EXPECT_NEAR(font.lfHeight, -8.25 * dpi / 72, 0.5);
    EXPECT_EQ(client.right, TwipsToPixels(3780, dpi));
    EXPECT_EQ(client.bottom, TwipsToPixels(2520, dpi));
    // Moved right only when a label would touch it; the right edge stays.
    EXPECT_GE(box.left, TwipsToPixels(960, dpi));
    EXPECT_EQ(box.top, TwipsToPixels(840, dpi));
    // The right edge is fixed at 960 plus 2715 twips, converted separately, whatever the left edge
    // becomes.
    EXPECT_EQ(box.right, TwipsToPixels(960, dpi) + TwipsToPixels(2715, dpi));
    EXPECT_NEAR((dialogRect.left + dialogRect.right) / 2, (ownerRect.left + ownerRect.right) / 2, 1);
    EXPECT_NEAR((dialogRect.top + dialogRect.bottom) / 2, (ownerRect.top + ownerRect.bottom) / 2, 1);
}

// The painted labels end clear of their boxes: the ink of "Car Name:" (its
// colon last) stops a few pixels before the box's edge.
TEST_P(AddInfoDpiTest, TheLabelsInkEndsBeforeItsBox) {
    int dpi = GetParam();
    struct Gap {
        const char* label;
        int box;
        // inkEnd starts at -1, so a label whose ink is never found fails the greater-than-zero
        // check.
        int inkEnd = -1, boxLeft = 0;
    };
    std::vector<Gap> gaps = {{"Car Name:", kTxtCN}, {"Author:", kTxtCAuthor}, {"Replaces:", kCboReplaces}};
    AddInfoScript script({[&](HWND dialog) {
        // Topmost, so no other window can cover the pixels being read.
        SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        ClientPixels pixels(dialog);
        for (Gap& gap : gaps) {
            HWND label = FindWindowExA(dialog, nullptr, "STATIC", gap.label);
            ASSERT_NE(label, nullptr) << gap.label;
            RECT box = PlaceInParent(Control(dialog, gap.box)), line = PlaceInParent(label);
            // The area runs from the dialog's left edge to the box's left edge across the label's
            // rows, which keeps the box's own pixels out of the search.
            RECT area{0, line.top, box.left, line.bottom};
            gap.inkEnd = pixels.InkBox(area, IsDarkInk).right;
            gap.boxLeft = box.left;
        }
        PostMessageA(dialog, WM_CLOSE, 0, 0);
    }});
    CarInformation information;
    ShowAddInfo(owner, information, dpi);
    for (const Gap& gap : gaps) {
        EXPECT_GT(gap.inkEnd, 0) << gap.label << " shows no ink";
        EXPECT_LE(gap.inkEnd + 2, gap.boxLeft) << gap.label << " at " << dpi << " DPI";
    }
}

// 96, 120, 144 and 192 DPI are the 100, 125, 150 and 200 percent display scales.
INSTANTIATE_TEST_SUITE_P(Dpi, AddInfoDpiTest, testing::Values(96, 120, 144, 192));

}  // namespace
