#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/TempFolder.h"

// The real program, started as Explorer starts it when packages are opened
// with it: a second start hands its packages to the copy that runs from the
// same folder and ends, so one process and one main window remain.
namespace {

constexpr char kGameKey[] = "SOFTWARE\\EA Games\\Need For Speed Hot Pursuit 2";
constexpr DWORD kPatienceMilliseconds = 120000;

struct OwnWindowSearch {
    std::vector<DWORD> processes;
    std::string className;
    std::string caption;  // empty: any
    std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM search) {
    auto* s = reinterpret_cast<OwnWindowSearch*>(search);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char name[64] = "", caption[256] = "";
    GetClassNameA(window, name, sizeof name);
    GetWindowTextA(window, caption, sizeof caption);
    bool ours = std::find(s->processes.begin(), s->processes.end(), process) != s->processes.end();
    if (ours && IsWindowVisible(window) && s->className == name && (s->caption.empty() || s->caption == caption))
        s->found.push_back(window);
    return TRUE;
}

std::string Text(HWND window) {
    std::string text;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char part[1024] = "";
        GetWindowTextA(child, part, sizeof part);
        text += std::string(part) + " | ";
    }
    return text;
}

class OneRunningCopyTest : public testing::Test {
protected:
    void SetUp() override {
        for (const std::string& folder : {std::string("f50"), std::string("911t")}) {
            WriteFile(cd / ("Cars\\" + folder + "\\car.ini"), "stock " + folder + "\r\n");
            WriteFile(game / ("cars\\" + folder + "\\car.ini"), "stock " + folder + "\r\n");
        }
        WriteFile(cd / "NFSHP2.exe", "game");
        WriteFile(game / "NFSHP2.exe", "game");
        program = app / "vantrell.exe";
        ASSERT_TRUE(CopyFileA(VANTRELL_PROGRAM, program.c_str(), FALSE));
        // The program reads the machine's key: this process cannot redirect it for another.
        HKEY key;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kGameKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        for (auto [name, value] : {std::pair{"Install Dir", game.Path()}, std::pair{"CD Drive", cd.Path()}})
            RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>(value.size() + 1));
        RegCloseKey(key);
    }
    void TearDown() override {
        for (PROCESS_INFORMATION& started : processes) {
            if (WaitForSingleObject(started.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(started.hProcess, 1);
            WaitForSingleObject(started.hProcess, 10000);
            CloseHandle(started.hProcess);
            CloseHandle(started.hThread);
        }
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kGameKey);
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kGameKey);
    }

    void Start(const std::string& package) {
        std::string line = "\"" + program + "\"";
        if (!package.empty()) line += " \"" + FixturePath("addon\\" + package) + "\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        ASSERT_TRUE(CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   app.Path().c_str(), &startup, &started));
        processes.push_back(started);
    }
    std::vector<DWORD> ProcessIds() const {
        std::vector<DWORD> ids;
        for (const PROCESS_INFORMATION& started : processes) ids.push_back(started.dwProcessId);
        return ids;
    }
    int Running() const {
        int running = 0;
        for (const PROCESS_INFORMATION& started : processes)
            running += WaitForSingleObject(started.hProcess, 0) == WAIT_TIMEOUT;
        return running;
    }
    std::vector<HWND> Windows(const std::string& className, const std::string& caption = "") const {
        OwnWindowSearch search{ProcessIds(), className, caption, {}};
        EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    int TimesListed(const std::string& carName) const {
        std::string list = Exists(app / "vantrell.car.cfg") ? ReadFile(app / "vantrell.car.cfg") : "";
        int times = 0;
        for (std::size_t at = list.find(carName + "\r\n"); at != std::string::npos;
             at = list.find(carName + "\r\n", at + 1))
            ++times;
        return times;
    }
    // Closes the About box of a first start as a click would; fails on any
    // other box, which nobody would answer.
    bool WaitUntil(const std::function<bool()>& done) {
        ULONGLONG start = GetTickCount64();
        while (!done()) {
            for (HWND box : Windows("#32770")) {
                ADD_FAILURE() << "a message box: " << Text(box);
                PostMessageA(box, WM_CLOSE, 0, 0);
            }
            for (HWND about : Windows("VantrellAbout")) {
                PostMessageA(about, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
                PostMessageA(about, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
            }
            if (GetTickCount64() - start > kPatienceMilliseconds) return false;
            Sleep(100);
        }
        return true;
    }

    TempFolder game, cd, app;
    std::string program;
    std::vector<PROCESS_INFORMATION> processes;
};

TEST_F(OneRunningCopyTest, EveryPackageReachesTheOneRunningCopyOnce) {
    // Two starts at once, as when two packages are opened together.
    Start("Falcon GT Street.vtz");
    Start("bsdtar-dot.vtz");
    ASSERT_TRUE(WaitUntil([&] { return TimesListed("Falcon GT Street") && TimesListed("Dot Car") && Running() == 1; }))
        << "running " << Running() << ", Falcon " << TimesListed("Falcon GT Street") << ", Dot "
        << TimesListed("Dot Car");

    // A start while it runs.
    Start("Harbour Cruiser.zip");
    ASSERT_TRUE(WaitUntil([&] { return TimesListed("Harbour Cruiser") && Running() == 1; }));
    Sleep(2000);  // time for a wrong second add or a late window

    EXPECT_EQ(Running(), 1);
    EXPECT_EQ(Windows("VantrellMain").size(), 1u);
    EXPECT_EQ(TimesListed("Falcon GT Street"), 1);
    EXPECT_EQ(TimesListed("Dot Car"), 1);
    EXPECT_EQ(TimesListed("Harbour Cruiser"), 1);
    EXPECT_EQ(FoldersIn(app / "cardata\\").size(), 4u);  // "blank" and the three cars

    // A start without packages only brings the window to the front.
    Start("");
    ASSERT_TRUE(WaitUntil([&] { return Running() == 1; }));
    EXPECT_EQ(Windows("VantrellMain").size(), 1u);
}

// A ZIP package packed with another method is added by the real program, and
// one it cannot unpack is refused before any question, in one box that says why.
TEST_F(OneRunningCopyTest, PackagesOfOtherMethodsAreAddedOrRefusedBeforeAnyQuestion) {
    Start("LZMA.vtz");
    ASSERT_TRUE(WaitUntil([&] { return TimesListed("LZMA Car") == 1; }));
    Start("PPMd.vtz");
    std::vector<HWND> boxes;
    for (ULONGLONG start = GetTickCount64(); boxes.empty() && GetTickCount64() - start < kPatienceMilliseconds;
         boxes = Windows("#32770"))
        Sleep(100);
    ASSERT_EQ(boxes.size(), 1u);
    std::string text = Text(boxes[0]);
    EXPECT_NE(text.find("can't be added, as Vantrell can't unpack it:"), std::string::npos) << text;
    EXPECT_NE(text.find("model.viv: unsupported compression method 98 (PPMd)"), std::string::npos) << text;
    EXPECT_NE(text.find("Repack it as an ordinary ZIP archive"), std::string::npos) << text;
    PostMessageA(boxes[0], WM_CLOSE, 0, 0);
    EXPECT_EQ(TimesListed("PPMd Car"), 0);
}

}  // namespace
