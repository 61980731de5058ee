#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "operations/Leftovers.h"
#include "platform/Unicode.h"
#include "support/TempFolder.h"
#include "support/Texts.h"
#include "support/UnixTools.h"
#include "ui/PackageHandOff.h"
#include "ui/PackageList.h"
#include "ui/frmAddInfo.h"
#include "ui/frmPassword.h"
#include "ui/frmVariants.h"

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

// The texts of a window's controls in UTF-8, read as wide text: a box names a
// package in any folder by its real name.
std::string Text(HWND window) {
    std::string text;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t part[4096] = L"";
        GetWindowTextW(child, part, 4096);
        text += Utf8ForShowing(part) + " | ";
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
        RemoveUtf8Tree(downloads / kDownloadsFolder);
    }

    void Start(const std::string& package) { StartWith(package.empty() ? "" : FixturePath("addon\\" + package)); }
    // The program with a package's path (UTF-8) on its wide command line, as the shell starts it.
    void StartWith(const std::string& path) {
        std::wstring line = L"\"" + WideFromAnsi(program) + L"\"";
        if (!path.empty()) line += L" \"" + WideFromUtf8(path) + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        ASSERT_TRUE(CreateProcessW(WideFromAnsi(program).c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   WideFromAnsi(app.Path()).c_str(), &startup, &started));
        processes.push_back(started);
    }
    // A fixture package copied into a folder named "Загрузки" (nested in more
    // of them until the path has at least `length` characters); its path.
    std::string InDownloadsFolder(const std::string& package, std::size_t length = 0) {
        std::string folder = downloads / kDownloadsFolder;
        while (WideFromUtf8(folder).size() + package.size() < length) folder += "\\" + kDownloadsFolder;
        CopyFileToUtf8Path(FixturePath("addon\\" + package), folder + "\\" + package);
        return folder + "\\" + package;
    }
    // The first start's window up and its About box clicked away.
    void StartAndWaitForTheWindow() {
        Start("");
        ASSERT_TRUE(WaitUntil([&] { return Windows("VantrellMain").size() == 1 && Windows("VantrellAbout").empty(); }));
    }
    std::vector<HWND> AwaitWindows(const std::string& className, const std::string& caption = "") {
        std::vector<HWND> found;
        WaitUntil([&] { return !(found = Windows(className, caption)).empty(); }, true);
        return found;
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
    // other box, which nobody would answer, unless one is awaited.
    bool WaitUntil(const std::function<bool()>& done, bool boxAwaited = false) {
        ULONGLONG start = GetTickCount64();
        while (!done()) {
            for (HWND box : boxAwaited ? std::vector<HWND>() : Windows("#32770")) {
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

    TempFolder game, cd, app, downloads;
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

// A player without the CD: the first start asks the one question, Yes takes
// the game's own car folders, and the program goes on to its window without
// asking for the CD; the next start asks nothing at all.
TEST_F(OneRunningCopyTest, WithoutTheCdAFirstStartTakesTheGameFoldersOnYes) {
    DeleteFileA((cd / "NFSHP2.exe").c_str());
    RemoveTree(cd / "Cars");
    Start("");
    std::vector<std::string> questions;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (HWND box : Windows("#32770", "No Game CD")) {
                questions.push_back(Text(box));
                PostMessageA(box, WM_COMMAND, IDYES, 0);
            }
            return !Windows("VantrellMain").empty() && Windows("VantrellAbout").empty() && !questions.empty();
        },
        true));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find(game / "cars"), std::string::npos) << questions[0];
    EXPECT_EQ(ReadFile(app / "stockcars\\f50\\car.ini"), "stock f50\r\n");
    EXPECT_NE(ReadFile(app / "vantrell.base.cfg").find("911t"), std::string::npos);

    for (PROCESS_INFORMATION& started : processes) {
        TerminateProcess(started.hProcess, 0);
        WaitForSingleObject(started.hProcess, 10000);
    }
    Start("");
    ASSERT_TRUE(WaitUntil([&] { return Windows("VantrellMain").size() == 1; }));
}

// Another program of the user holds the one-copy lock, whose name anyone can
// work out: the program starts all the same, a few seconds later, and a
// second start still hands its package to it.
TEST_F(OneRunningCopyTest, AProgramHoldingTheLockKeepsNoCopyFromStarting) {
    std::vector<HANDLE> squatters;
    for (const char* space : {"Local\\", "Global\\"}) {
        std::string name = space + ("Vantrell.Folder." + ProgramFolderKey(app.Path()));
        squatters.push_back(CreateMutexA(nullptr, TRUE, name.c_str()));
        ASSERT_TRUE(squatters.back()) << name;
    }
    Start("Falcon GT Street.vtz");
    ASSERT_TRUE(WaitUntil([&] { return TimesListed("Falcon GT Street") == 1; }));
    EXPECT_EQ(Windows("VantrellMain").size(), 1u);

    Start("bsdtar-dot.vtz");
    ASSERT_TRUE(WaitUntil([&] { return TimesListed("Dot Car") == 1 && Running() == 1; }));
    EXPECT_EQ(Windows("VantrellMain").size(), 1u);
    for (HANDLE squatter : squatters) CloseHandle(squatter);
}

// Another program floods the running copy: one hand-over of 20,000 missing
// paths and of pipes that it serves itself. One box names the refusals, no
// pipe is opened, and the window works on: the next package is added.
TEST_F(OneRunningCopyTest, AFloodOfPathsAndPipesAsksOneAnswer) {
    Start("");
    ASSERT_TRUE(WaitUntil([&] { return Windows("VantrellMain").size() == 1; }));
    HANDLE pipe = CreateNamedPipeA("\\\\.\\pipe\\vantrell-attack", PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_NOWAIT,
                                   PIPE_UNLIMITED_INSTANCES, 0, 0, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    std::vector<std::string> flood;
    for (int i = 0; i < 20000; ++i) flood.push_back(game / ("gone\\car" + std::to_string(i) + ".vtz"));
    for (const char* served : {"\\\\.\\pipe\\vantrell-attack", "\\\\localhost\\pipe\\vantrell-attack"})
        flood.push_back(served);
    std::string bytes = PackageListBytes(flood);
    COPYDATASTRUCT data{kPackageListTag, static_cast<DWORD>(bytes.size()), bytes.data()};
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutA(Windows("VantrellMain")[0], WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                    SMTO_ABORTIFHUNG, 10000, &answer));
    EXPECT_TRUE(answer);

    // The refusals wait for the first start's About box, which is clicked away.
    ASSERT_TRUE(WaitUntil([&] { return !Windows("#32770").empty(); }, true));
    Sleep(2000);  // time for a wrong second box
    std::vector<HWND> boxes = Windows("#32770");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(Text(boxes[0]).find("were not taken"), std::string::npos) << Text(boxes[0]);
    PostMessageA(boxes[0], WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(ConnectNamedPipe(pipe, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PIPE_LISTENING)) << "the pipe was opened";
    CloseHandle(pipe);

    Start("Falcon GT Street.vtz");
    ASSERT_TRUE(WaitUntil([&] { return TimesListed("Falcon GT Street") == 1 && Running() == 1; }));
}

// Another program made the car store a link to a folder of its choosing and
// named a store folder there as a leftover: the next start deletes nothing
// through the link and keeps the leftover for later (it was told before), and
// its window comes up.
TEST_F(OneRunningCopyTest, AStoreThatIsALinkIsNeverDeletedThrough) {
    if (UnixPath(app.Path()).empty()) GTEST_SKIP() << "the link is made on Wine's Unix side";
    Start("");
    ASSERT_TRUE(WaitUntil([&] { return Windows("VantrellMain").size() == 1; }));
    PostMessageA(Windows("VantrellMain")[0], WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return Running() == 0; }));
    TempFolder outside;
    WriteFile(outside / "victim\\car04242\\victim.txt", "precious");
    ASSERT_TRUE(MoveFileExA((app / "cardata").c_str(), (outside / "cardata").c_str(), 0));
    ASSERT_TRUE(MakeFolderLink(app / "cardata", outside / "victim", outside.Path()));
    std::string leftovers = LeftoversText({{Leftover::Place::Store, "car04242"}});
    WriteFile(app / kLeftoversFile, leftovers);

    Start("");
    ASSERT_TRUE(WaitUntil([&] { return Windows("VantrellMain").size() == 1; }));
    EXPECT_EQ(ReadFile(outside / "victim\\car04242\\victim.txt"), "precious");
    EXPECT_EQ(ReadFile(app / kLeftoversFile), leftovers);
    RemoveFolderLink(app / "cardata", outside.Path());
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

// A drop is the main window's own test's: Wine carries no WM_DROPFILES's file
// list from one process to another.
enum class Arrival { CommandLine, HandOver };

struct FolderCase {
    const char* name;
    Arrival arrival;
    std::size_t pathLength;  // at least; 0 for a short path
};

class AnyFolderTest : public OneRunningCopyTest, public testing::WithParamInterface<FolderCase> {};

// A package in a folder whose name the ANSI code page cannot hold, or at a path
// longer than MAX_PATH, is added however it reaches the program, with no box.
TEST_P(AnyFolderTest, APackageIsAddedFromAnyFolder) {
    const FolderCase& c = GetParam();
    std::string package = InDownloadsFolder("Falcon GT Street.vtz", c.pathLength);
    if (c.arrival == Arrival::CommandLine) {
        StartWith(package);
    } else {
        StartAndWaitForTheWindow();
        StartWith(package);
    }
    ASSERT_TRUE(WaitUntil([&] { return TimesListed("Falcon GT Street") == 1 && Running() == 1; }));
    EXPECT_EQ(FoldersIn(app / "cardata\\").size(), 2u);  // "blank" and the car
}

INSTANTIATE_TEST_SUITE_P(Cases, AnyFolderTest,
                         testing::Values(FolderCase{"CommandLine", Arrival::CommandLine, 0},
                                         FolderCase{"HandOver", Arrival::HandOver, 0},
                                         FolderCase{"LongPathHandOver", Arrival::HandOver, 300},
                                         FolderCase{"LongPathCommandLine", Arrival::CommandLine, 300}),
                         [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

// A name typed with a letter the ANSI code page lacks is refused in the dialog,
// which says why and stays open; nothing is stored, never a look-alike name.
TEST_F(OneRunningCopyTest, ACarNameTheCodePageCannotHoldIsRefusedInTheDialog) {
    std::string package = InDownloadsFolder("Night Runner.zip");
    StartAndWaitForTheWindow();
    StartWith(package);
    std::vector<HWND> question = AwaitWindows("#32770", "Add Car");
    ASSERT_EQ(question.size(), 1u);
    EXPECT_NE(Text(question[0]).find("The file \"" + package + "\" does not have"), std::string::npos)
        << Text(question[0]);
    PostMessageA(question[0], WM_COMMAND, IDYES, 0);

    std::vector<HWND> dialog = AwaitWindows(kAddInfoClassName);
    ASSERT_EQ(dialog.size(), 1u);
    std::wstring typed = WideFromUtf8(kLodz);
    SendMessageW(GetDlgItem(dialog[0], kTxtCN), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
    PostMessageA(dialog[0], WM_COMMAND, kCmdOK, 0);
    std::vector<HWND> refusal = AwaitWindows("#32770", "Error");
    ASSERT_EQ(refusal.size(), 1u);
    std::string text = Text(refusal[0]);
    EXPECT_NE(text.find("The car name \"" + kLodz + "\" has letters that Vantrell cannot store: \xC5\x81 \xC5\xBA"),
              std::string::npos)
        << text;
    PostMessageA(refusal[0], WM_COMMAND, IDOK, 0);

    ASSERT_TRUE(WaitUntil([&] { return Windows("#32770").empty(); }, true));
    ASSERT_EQ(Windows(kAddInfoClassName).size(), 1u);  // still open, for another name
    PostMessageA(dialog[0], WM_COMMAND, kCmdCancel, 0);
    ASSERT_TRUE(WaitUntil([&] { return Windows(kAddInfoClassName).empty(); }));
    Sleep(1000);  // time for a wrong add
    EXPECT_EQ(FoldersIn(app / "cardata\\"), std::vector<std::string>{"blank"});
    EXPECT_EQ(TimesListed(kLodz), 0);
    EXPECT_EQ(TimesListed("Lodz"), 0);
}

// The window of `className` once it shows, or nullptr after the patience.
HWND AwaitedWindow(const std::function<std::vector<HWND>()>& windows) {
    for (ULONGLONG start = GetTickCount64(); GetTickCount64() - start < kPatienceMilliseconds; Sleep(100))
        if (std::vector<HWND> found = windows(); !found.empty()) return found[0];
    return nullptr;
}

// A package with a password asks for it before anything else, and the player
// types it: the right one adds the car (PKWARE's encryption and WinZip's AES);
// a wrong one is refused in a box naming the package; Cancel adds nothing and
// says nothing. Either way nothing is written for a car that is not added.
TEST_F(OneRunningCopyTest, APasswordPackageAsksForItsPasswordFirst) {
    const struct {
        const char* package;
        const char* typed;  // nullptr: Cancel
        const char* car;
        int listed;         // times the car list names the car afterwards
    } cases[] = {
        {"password-ZipCrypto.vtz", "secret", "ZipCrypto Car", 1},
        {"password.vtz", "secret", "Locked Car", 1},  // Info-ZIP's, one file of three encrypted
        {"password-AES256.vtz", "secret", "AES256 Car", 1},
        {"password-AES128.vtz", "wrong", "AES128 Car", 0},
        {"password-AES128.vtz", nullptr, "AES128 Car", 0},
    };
    Start("Falcon GT Street.vtz");
    ASSERT_TRUE(WaitUntil([&] { return TimesListed("Falcon GT Street") == 1; }));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.package) + " " + (c.typed ? c.typed : "Cancel"));
        std::string carList = ReadFile(app / "vantrell.car.cfg");
        size_t folders = FoldersIn(app / "cardata\\").size();
        Start(c.package);
        HWND dialog = AwaitedWindow([&] { return Windows(kPasswordClassName); });
        ASSERT_TRUE(dialog);
        EXPECT_NE(Text(dialog).find("\"" + FixturePath(std::string("addon\\") + c.package) + "\""), std::string::npos)
            << Text(dialog);
        if (c.typed) SetWindowTextA(GetDlgItem(dialog, kPasswordBox), c.typed);
        PostMessageA(GetDlgItem(dialog, c.typed ? kPasswordOK : kPasswordCancel), BM_CLICK, 0, 0);
        if (c.listed) {
            ASSERT_TRUE(WaitUntil([&] { return TimesListed(c.car) == c.listed; }));
            EXPECT_EQ(FoldersIn(app / "cardata\\").size(), folders + 1);
            continue;
        }
        if (c.typed) {
            HWND box = AwaitedWindow([&] { return Windows("#32770"); });
            ASSERT_TRUE(box);
            EXPECT_NE(Text(box).find("The password for \"" + FixturePath(std::string("addon\\") + c.package) +
                                     "\" is wrong"),
                      std::string::npos)
                << Text(box);
            PostMessageA(box, WM_CLOSE, 0, 0);
        }
        ASSERT_TRUE(WaitUntil([&] { return Windows(kPasswordClassName).empty() && Running() == 1; }));
        Sleep(1000);  // time for a wrong box or a wrong addition
        EXPECT_TRUE(Windows("#32770").empty());
        EXPECT_EQ(ReadFile(app / "vantrell.car.cfg"), carList);
        EXPECT_EQ(FoldersIn(app / "cardata\\").size(), folders);
    }
}

// A package whose folders hold the same file names asks which folder to take
// and takes its files with those no other folder holds; Cancel adds nothing.
// A package whose folders do not clash asks nothing (WaitUntil fails on a box).
TEST_F(OneRunningCopyTest, AVariantPackageAsksWhichFolderToTake) {
    Start("Harbour Cruiser.zip");
    ASSERT_TRUE(WaitUntil([&] { return TimesListed("Harbour Cruiser") == 1; }));
    EXPECT_TRUE(Windows(kVariantsClassName).empty());
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "Cancel" : "Police");
        Start("variants.vtz");
        HWND dialog = AwaitedWindow([&] { return Windows(kVariantsClassName); });
        ASSERT_TRUE(dialog);
        EXPECT_NE(Text(dialog).find(FixturePath("addon\\variants.vtz")), std::string::npos) << Text(dialog);
        HWND list = GetDlgItem(dialog, kVariantsList);
        EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 2);  // Normal, then Police
        SendMessageA(list, LB_SETCURSEL, 1, 0);
        PostMessageA(GetDlgItem(dialog, cancel ? kVariantsCancel : kVariantsOK), BM_CLICK, 0, 0);
        ASSERT_TRUE(WaitUntil([&] { return Windows(kVariantsClassName).empty() && Running() == 1; }));
    }
    ASSERT_TRUE(WaitUntil([&] { return TimesListed("Variant Car") == 1; }));
    std::string list = ReadFile(app / "vantrell.car.cfg");
    std::string folder = list.substr(list.rfind("car0"), 8);
    std::string store = app / ("cardata\\" + folder + "\\");
    EXPECT_EQ(FilesIn(store), (std::vector<std::string>{"car.viv", "readme.txt", "skin.fsh"}));
    EXPECT_EQ(ReadFile(store + "car.viv"), "Police model\r\n");
    EXPECT_EQ(ReadFile(store + "skin.fsh"), "Police skin\r\n");
}

}  // namespace
