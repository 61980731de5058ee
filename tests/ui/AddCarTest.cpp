#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <regex>

#include "database/CarDatabase.h"
#include "database/DataFolder.h"
#include "game/GameInstall.h"
#include "game/StockCars.h"
#include "operations/Journal.h"
#include "../archive/ArchiveTestFiles.h"
#include "platform/Unicode.h"
#include "support/FakeHost.h"
#include "support/StatusNotices.h"
#include "support/TempFolder.h"
#include "support/Texts.h"
#include "support/WindowRefusal.h"
#include "ui/AddCar.h"
#include "ui/AddInfoDriver.h"
#include "ui/PackageList.h"
#include "ui/frmAddInfo.h"
#include "ui/frmMain.h"
#include "ui/frmPassword.h"
#include "ui/frmStatus.h"

using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

// Every message about a package names it: several may come at once.
std::string Package(const std::string& name) { return FixturePath("addon\\" + name); }

std::string NoInfoQuestion(const std::string& package) {
    return "The file \"" + Package(package) +
           "\" does not have the required information to add a car. This file might not contain a NFS HP2 car. If "
           "you choose to use this file, you will need to enter some information about the car. Do you want to "
           "continue?";
}

std::string AddFailed(const std::string& package) {
    return "The car in \"" + Package(package) + "\" could not be added.";
}

std::string Corrupt(const std::string& package) { return "The file \"" + Package(package) + "\" is corrupt or damaged!"; }

std::string NoBase(const std::string& package, const std::string& base) {
    return "You can't add the add-on/car in \"" + Package(package) + "\" because you do not have the car base for " +
           base;
}

// The window that takes a drop at the centre of `control`: the one under the
// pointer, or the nearest parent that accepts files, as the shell finds it.
HWND DropTargetOver(HWND control, POINT& point) {
    RECT box;
    GetWindowRect(control, &box);
    point = {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    HWND target = WindowFromPoint(point);
    while (target && !(GetWindowLongPtrA(target, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)) target = GetParent(target);
    if (target) ScreenToClient(target, &point);
    return target;
}

// A file list as the shell hands it over with WM_DROPFILES: a DROPFILES header
// and the paths, each ending with a zero, the last with two; ANSI, or wide
// (from UTF-8) as today's shell hands them.
HDROP FileList(const std::vector<std::string>& files, POINT point, bool wide = false) {
    std::string names;
    for (const std::string& file : files) names += file + '\0';
    names += '\0';
    if (wide) {
        std::wstring wideNames = WideFromUtf8(names);
        names.assign(reinterpret_cast<const char*>(wideNames.data()), wideNames.size() * sizeof(wchar_t));
    }
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size());
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->pt = point;
    header->fNC = FALSE;
    header->fWide = wide;
    std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), names.data(), names.size());
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

int LineCount(const std::string& text) {
    int lines = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
    return lines;
}

// The sample game's CD and Vantrell's folder with a fresh database, the main
// window on screen, and TEMP pointing to a folder of the test's own. The waits
// run on the real clock, as the user's do.
class AddCarTest : public testing::Test {
protected:
    AddCarTest() { host.realClock = true; }

    FakeHost host;
    TempFolder temp;
    std::string savedTemp;
    std::string carListBefore;
    int carsBefore = 0;

    void SetUp() override {
        std::vector<std::string> table = StockCarTable();
        for (std::size_t pair = 0; pair + 1 < table.size(); pair += 2) MakeCdCar(table[pair]);
        gRegistryCdDrive = gCdDrive = temp / "cd\\";
        gAppDir = temp / "app\\";
        MakeFolders(temp / "app");
        MakeFolders(temp / "tmp");
        char value[MAX_PATH] = "";
        GetEnvironmentVariableA("TEMP", value, sizeof value);
        savedTemp = value;
        SetEnvironmentVariableA("TEMP", (temp / "tmp").c_str());
        StartAfresh();
    }
    void MakeCdCar(const std::string& folder) {
        WriteFile(temp / ("cd\\Cars\\" + folder + "\\car.ini"), "stock " + folder + "\r\n");
    }
    // The database generated from the CD as it is now, and the main window.
    void StartAfresh() {
        GenerateCarDatabase(CdCarsFolder());
        LoadCarDatabase();
        RunWindowStage();
        carListBefore = CarList();
        carsBefore = gCars.Count();
    }
    void TearDown() override {
        if (MainWindowHandle()) DestroyWindow(MainWindowHandle());
        DestroyStatusWindow();
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // drops the quit that the main window posted when it was destroyed
        }
        SetEnvironmentVariableA("TEMP", savedTemp.c_str());
    }

    void Pick(const std::string& package) { host.pickedFile = FixturePath("addon\\" + package); }
    std::string CarList() { return ReadFile(gAppDir + "vantrell.car.cfg"); }
    std::vector<std::string> StoreFolders() {
        std::vector<std::string> folders = FoldersIn(gAppDir + "cardata\\");
        std::erase(folders, "blank");
        return folders;
    }
    std::vector<std::string> TemporaryFiles() { return FilesIn(temp / "tmp"); }
    // Nothing at all was left behind by a run that added no car.
    void ExpectNothingChanged() {
        EXPECT_THAT(StoreFolders(), IsEmpty());
        EXPECT_THAT(TemporaryFiles(), IsEmpty());
        EXPECT_EQ(CarList(), carListBefore);
        EXPECT_EQ(gCars.Count(), carsBefore);
        EXPECT_FALSE(NoticeVisible());
        EXPECT_FALSE(Exists(gAppDir + "vantrell.journal"));
    }
    HWND CarChoice() { return GetDlgItem(MainWindowHandle(), kMainCarChoice); }
    // Posts the drop of the fixture packages on the car list and lets it be handled.
    void Drop(const std::vector<std::string>& packages) {
        std::vector<std::string> paths;
        for (const std::string& package : packages) paths.push_back(FixturePath("addon\\" + package));
        DropPaths(paths);
    }
    // Drops as the shell does (posted), then lets the main window take its turn.
    void DropPaths(const std::vector<std::string>& paths, bool wide = false) {
        POINT point;
        HWND target = DropTargetOver(GetDlgItem(MainWindowHandle(), kMainList), point);
        ASSERT_EQ(target, MainWindowHandle());
        PostMessageA(target, WM_DROPFILES, reinterpret_cast<WPARAM>(FileList(paths, point, wide)), 0);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchEvent(msg);
    }
    void ClickAddCar() { SendMessageA(GetDlgItem(MainWindowHandle(), kMainAddCar), BM_CLICK, 0, 0); }
    void SelectRow(const std::string& placeholder) {
        HWND list = GetDlgItem(MainWindowHandle(), kMainList);
        LVFINDINFOA find{};
        find.flags = LVFI_STRING;
        find.psz = placeholder.c_str();
        auto row = SendMessageA(list, LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find));
        ASSERT_GE(row, 0);
        SelectListRow(list, static_cast<int>(row));
    }
};

TEST_F(AddCarTest, CancellingTheFileDialogChangesAndShowsNothing) {
    NoticeRecorder notices;
    EXPECT_FALSE(AddCar(MainWindowHandle()));
    ASSERT_EQ(host.dialogRequests.size(), 1u);
    const OPENFILENAMEW& request = host.dialogRequests[0];
    EXPECT_EQ(request.Flags, 0x1005u);
    EXPECT_EQ(request.hwndOwner, MainWindowHandle());
    EXPECT_EQ(request.nFilterIndex, 1u);
    ASSERT_EQ(host.requestTexts.size(), 1u);
    EXPECT_EQ(host.requestTexts[0].title, "Add Car");
    EXPECT_EQ(host.requestTexts[0].defaultExtension, "zip");
    using namespace std::string_literals;
    EXPECT_EQ(host.requestTexts[0].filter,
              "All Supported Files\0*.zip;*.vtz;*.rar;*.7z\0Vantrell Addon Cars (*.vtz)\0*.vtz\0ZIP Files (*.zip)\0*.zip\0"
              "RAR and 7-Zip Files (*.rar;*.7z)\0*.rar;*.7z\0All Files (*.*)\0*.*\0\0"s);
    EXPECT_THAT(host.asked, IsEmpty());
    EXPECT_THAT(notices.texts, IsEmpty());
    ExpectNothingChanged();
}

TEST_F(AddCarTest, APackageWithAnInfoBlockIsAddedWithItsNoticesInOrder) {
    Pick("Falcon GT Street.vtz");
    NoticeRecorder notices;
    EXPECT_TRUE(AddCar(MainWindowHandle()));

    EXPECT_THAT(host.asked, IsEmpty());
    std::vector<std::string> folders = StoreFolders();
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_TRUE(std::regex_match(folders[0], std::regex("car0[0-9]{4}")));
    EXPECT_THAT(FilesIn(gAppDir + "cardata\\" + folders[0]),
                ElementsAre("body.geo", "car.ini", "engine.snd", "skin00.tga"));
    EXPECT_EQ(CarList(), carListBefore + "Falcon GT Street\r\nSample Author\r\nf50\r\n" + folders[0] + "\r\n");
    ASSERT_EQ(gCars.Count(), carsBefore + 1);
    EXPECT_EQ(gCars(carsBefore + 1).DataFolder, folders[0]);
    EXPECT_THAT(TemporaryFiles(), IsEmpty());
    EXPECT_FALSE(NoticeVisible());

    const std::vector<std::string>& texts = notices.texts;
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts.front(), "Preparing to extract files...");
    EXPECT_THAT(std::vector<std::string>(texts.end() - 2, texts.end()),
                ElementsAre("Updating cars information...", "Car added successfully."));
    std::vector<std::string> extraction(texts.begin() + 1, texts.end() - 2);
    ASSERT_FALSE(extraction.empty());
    EXPECT_EQ(extraction.back(), "Extraction complete.") << "told once every file is extracted";
    EXPECT_EQ(std::count(extraction.begin(), extraction.end(), "Extraction complete."), 1);
    for (const char* file : {"body.geo", "car.ini", "engine.snd", "skin00.tga"})
        EXPECT_THAT(extraction, Contains(std::string("Extracting file: ") + file + "..."));
    for (const std::string& text : extraction)
        EXPECT_TRUE(text == "Extraction complete." || text.starts_with("Extracting file: ")) << text;
}

TEST_F(AddCarTest, WithoutAnInfoBlockYesOpensTheDialogAndTheTypedValuesAreKept) {
    Pick("Night Runner.zip");
    host.answers = {IDYES};
    AddInfoScript script({[](HWND dialog) {
        Type(dialog, kTxtCN, "  Night Runner");
        SendMessageA(Control(dialog, kCboReplaces), CB_SELECTSTRING, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>("viprgts"));
        PostMessageA(Control(dialog, kCmdOK), BM_CLICK, 0, 0);
    }});
    AddCar(MainWindowHandle());

    EXPECT_FALSE(script.leftOpen);
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].text, NoInfoQuestion("Night Runner.zip"));
    EXPECT_EQ(host.asked[0].title, "Add Car");
    EXPECT_EQ(host.asked[0].style, static_cast<UINT>(MB_YESNO | MB_ICONINFORMATION));
    std::vector<std::string> folders = StoreFolders();
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(CarList(), carListBefore + "  Night Runner\r\n\r\nviprgts\r\n" + folders[0] + "\r\n");
    EXPECT_THAT(TemporaryFiles(), IsEmpty());
}

// Every good package is added, with the real clock measuring every wait.
TEST_F(AddCarTest, EveryGoodPackageIsAdded) {
    host.tick = -0.000001;  // the time of day reading a hair lower each time, as x87 readings did
    host.answers = {IDYES};
    AddInfoScript script({[](HWND dialog) {
        Type(dialog, kTxtCN, "Night Runner");
        PostMessageA(Control(dialog, kCmdOK), BM_CLICK, 0, 0);
    }});
    const char* packages[] = {"Falcon GT Street.vtz", "Harbour Cruiser.zip", "bsdtar-dot.vtz", "Night Runner.zip"};
    for (const char* package : packages) {
        Pick(package);
        NoticeRecorder notices;
        EXPECT_TRUE(AddCar(MainWindowHandle())) << package;
        EXPECT_THAT(notices.texts, Not(Contains("Car adding failed."))) << package;
    }
    EXPECT_EQ(StoreFolders().size(), std::size(packages));
    EXPECT_EQ(gCars.Count(), carsBefore + static_cast<int>(std::size(packages)));
    EXPECT_EQ(host.asked.size(), 1u);  // the question about the package without an info block
    EXPECT_FALSE(script.leftOpen);
}

// A game whose placeholders are none of the stock cars leaves nothing to offer
// as the car base: the command says so instead of showing an empty list.
TEST_F(AddCarTest, WithoutAStockPlaceholderItSaysThereIsNoCarBaseToChoose) {
    // A hand-edited base file: generation itself refuses a CD without stock cars.
    for (int i = 1; i <= gPlaceholders.Count(); ++i) gPlaceholders(i).Folder = "custom" + std::to_string(i);
    Pick("Night Runner.zip");
    host.answers = {IDYES};
    bool dialogShown = false;
    AddInfoScript script({[&](HWND dialog) {
        dialogShown = true;
        Type(dialog, kTxtCN, "Night Runner");
        PostMessageA(Control(dialog, kCmdOK), BM_CLICK, 0, 0);
    }});

    EXPECT_FALSE(AddCar(MainWindowHandle()));

    EXPECT_FALSE(dialogShown);
    ASSERT_EQ(host.asked.size(), 2u);
    EXPECT_EQ(host.asked[0].text, NoInfoQuestion("Night Runner.zip"));
    EXPECT_EQ(host.asked[1].text,
              "You can't add the add-on/car in \"" + Package("Night Runner.zip") +
                  "\" because there is no car base to choose from: none of the placeholders is a stock NFS HP2 car.");
    EXPECT_EQ(host.asked[1].title, "Error");
    EXPECT_EQ(host.asked[1].style, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    ExpectNothingChanged();
}

// A car information dialog the system will not make fails the command.
TEST_F(AddCarTest, ADialogThatCannotBeMadeFailsTheCommandAndLeavesNothing) {
    Pick("Night Runner.zip");
    host.answers = {IDYES};
    WindowRefusal refusal(kAddInfoClassName);

    EXPECT_FALSE(AddCar(MainWindowHandle()));

    EXPECT_EQ(refusal.refused, 1);
    ASSERT_EQ(host.asked.size(), 2u);
    EXPECT_EQ(host.asked[1].title, "Error");
    EXPECT_THAT(host.asked[1].text, testing::StartsWith(AddFailed("Night Runner.zip")));
    EXPECT_THAT(host.asked[1].text, HasSubstr("Could not create the window \"Add Car\""));
    EXPECT_TRUE(IsWindowEnabled(MainWindowHandle()));
    ExpectNothingChanged();
}

TEST_F(AddCarTest, AnsweringNoOrCancellingTheDialogLeavesNothingBehind) {
    Pick("Night Runner.zip");
    host.answers = {IDNO};
    AddCar(MainWindowHandle());
    ASSERT_EQ(host.asked.size(), 1u);
    ExpectNothingChanged();

    host.answers = {IDYES};
    AddInfoScript script({[](HWND dialog) {
        Type(dialog, kTxtCN, "Night Runner");
        PostMessageA(Control(dialog, kCmdCancel), BM_CLICK, 0, 0);
    }});
    AddCar(MainWindowHandle());
    EXPECT_FALSE(script.leftOpen);
    EXPECT_EQ(host.asked.size(), 2u);  // the question only
    ExpectNothingChanged();
}

struct RefusedCase {
    const char* package;
    std::string message;
};

class RefusedPackages : public AddCarTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedPackages, GiveTheirMessageAndLeaveNothingBehind) {
    Pick(GetParam().package);
    AddCar(MainWindowHandle());
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].text, GetParam().message);
    EXPECT_EQ(host.asked[0].title, "Error");
    EXPECT_EQ(host.asked[0].style, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    ExpectNothingChanged();
}

INSTANTIATE_TEST_SUITE_P(
    Packages, RefusedPackages,
    testing::Values(RefusedCase{"text.vtz", Corrupt("text.vtz")},
                    RefusedCase{"base-F50.vtz", NoBase("base-F50.vtz", "F50")},
                    RefusedCase{"long-name.vtz", "You can't add the car in \"" + Package("long-name.vtz") +
                                                     "\": its name is 256 characters long, and Vantrell takes at "
                                                     "most 255."}));

TEST_F(AddCarTest, FilesInAnArchiveFolderLandDirectlyInTheStoreFolder) {
    Pick("Harbour Cruiser.zip");
    AddCar(MainWindowHandle());
    std::vector<std::string> folders = StoreFolders();
    ASSERT_EQ(folders.size(), 1u);
    std::string store = gAppDir + "cardata\\" + folders[0] + "\\";
    EXPECT_THAT(FilesIn(store), ElementsAre("body.geo", "car.ini", "engine.snd", "readme.txt", "skin00.tga"));
    EXPECT_THAT(FoldersIn(store), IsEmpty());
    EXPECT_EQ(gCars(gCars.Count()).Name, "Harbour Cruiser");
    EXPECT_EQ(gCars(gCars.Count()).Base, "911t");
}

TEST_F(AddCarTest, TwoAdditionsGetTwoStoreFoldersAndFourLinesEach) {
    Pick("Falcon GT Street.vtz");
    AddCar(MainWindowHandle());
    int linesAfterFirst = LineCount(CarList());
    AddCar(MainWindowHandle());
    std::vector<std::string> folders = StoreFolders();
    ASSERT_EQ(folders.size(), 2u);
    for (const std::string& folder : folders) EXPECT_TRUE(std::regex_match(folder, std::regex("car0[0-9]{4}")));
    EXPECT_EQ(linesAfterFirst, LineCount(carListBefore) + 4);
    EXPECT_EQ(LineCount(CarList()), LineCount(carListBefore) + 8);
    EXPECT_EQ(gCars.Count(), carsBefore + 2);
    EXPECT_NE(gCars(carsBefore + 1).DataFolder, gCars(carsBefore + 2).DataFolder);
}

// Start-up loads a car list whose last line has no CR LF; Add Car adds to it
// and writes every record whole.
TEST_F(AddCarTest, ACarListWithoutItsLastLineEndTakesTheNewCar) {
    WriteFile(gAppDir + "vantrell.car.cfg", carListBefore.substr(0, carListBefore.size() - 2));
    Pick("Falcon GT Street.vtz");
    EXPECT_TRUE(AddCar(MainWindowHandle()));

    EXPECT_THAT(host.asked, IsEmpty());
    std::vector<std::string> folders = StoreFolders();
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(CarList(), carListBefore + "Falcon GT Street\r\nSample Author\r\nf50\r\n" + folders[0] + "\r\n");
    EXPECT_EQ(gCars.Count(), carsBefore + 1);
}

// A car that another copy of the program added after this one loaded the car list stays on it.
TEST_F(AddCarTest, ACarAddedMeanwhileElsewhereStaysOnTheList) {
    std::string added = "Other Car\r\nSomeone\r\nf50\r\ncar04711\r\n";
    WriteFile(gAppDir + "vantrell.car.cfg", carListBefore + added);
    Pick("Falcon GT Street.vtz");
    EXPECT_TRUE(AddCar(MainWindowHandle()));

    std::vector<std::string> folders = StoreFolders();
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(CarList(),
              carListBefore + added + "Falcon GT Street\r\nSample Author\r\nf50\r\n" + folders[0] + "\r\n");
    EXPECT_EQ(gCars.Count(), carsBefore + 2);
}

struct UnextractedCase {
    const char* package;
    const char* notice;  // what the run showed on the way, besides the closing notices
    const char* reason;  // what the engine said, in the closing message
};

class UnextractedPackages : public AddCarTest, public testing::WithParamInterface<UnextractedCase> {};

// A car is added only when its whole package was extracted; the user is told
// which package failed and why, once the clean-up is done.
TEST_P(UnextractedPackages, AreNotAddedAndSayWhy) {
    Pick(GetParam().package);
    NoticeRecorder notices;
    host.onAsk = [&](const AskedMessage&) {
        EXPECT_FALSE(NoticeVisible());
        EXPECT_THAT(StoreFolders(), IsEmpty()) << "cleaned up before the message";
    };
    EXPECT_FALSE(AddCar(MainWindowHandle()));
    EXPECT_THAT(notices.texts, Contains(GetParam().notice));
    EXPECT_THAT(notices.texts, Not(Contains("Extraction complete.")));
    ASSERT_GE(notices.texts.size(), 2u);
    EXPECT_THAT(std::vector<std::string>(notices.texts.end() - 2, notices.texts.end()),
                ElementsAre("Cleaning up...", "Car adding failed."));
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].title, "Error");
    EXPECT_EQ(host.asked[0].style, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_THAT(host.asked[0].text, testing::StartsWith(AddFailed(GetParam().package)));
    EXPECT_THAT(host.asked[0].text, HasSubstr(GetParam().reason));
    ExpectNothingChanged();
}

INSTANTIATE_TEST_SUITE_P(
    Packages, UnextractedPackages,
    testing::Values(UnextractedCase{"damaged.vtz", "Extracting file: skin00.tga...", "skipping: skin00.tga  bad CRC"},
                    UnextractedCase{"device-name.vtz", "Extracting file: aux.txt...",
                                    "skipping: aux.txt  refused: it names a device (aux.txt)"},
                    UnextractedCase{"empty.vtz", "Preparing to extract files...", "holds no files"}));

// A package that Add Car could not unpack, or entries of it, are refused
// before any question, in one box naming the package, each entry and what to do.
TEST_F(AddCarTest, PackagesItCannotUnpackAreRefusedBeforeAnyQuestion) {
    const struct {
        const char* package;
        std::vector<std::string> entries;
    } cases[] = {
        // Made by tests/fixtures/make-fixtures, in the folder above the add-on packages; no info block.
        {"..\\7z-ppmd.zip",
         {"car.ini: unsupported compression method 98 (PPMd)", "car.viv: unsupported compression method 98 (PPMd)"}},
        {"..\\aes-strength4.zip", {"aes.txt: its AES encryption is not supported"}},
        {"..\\rar5_encrypted.rar", {"b.txt: its encryption is not supported (passwords open ZIP archives only)", "d.txt: its encryption is not supported (passwords open ZIP archives only)"}},
        {"..\\rar.rar", {"testlink: refused: it is a link, not a file"}},
        {"..\\short-count.zip",
         {"cannot read \"" + Package("..\\short-count.zip") +
          "\": its end record counts 2 entries, but its central directory holds 3"}},
        {"..\\rar_encryption_header.rar",
         {"cannot read \"" + Package("..\\rar_encryption_header.rar") +
          "\": RAR encryption support unavailable"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.package);
        Pick(c.package);
        host.asked.clear();
        NoticeRecorder notices;
        EXPECT_FALSE(AddCar(MainWindowHandle()));
        ASSERT_EQ(host.asked.size(), 1u) << "no question comes before the refusal";
        EXPECT_EQ(host.asked[0].title, "Error");
        EXPECT_EQ(host.asked[0].style, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
        std::string expected = "The car in \"" + Package(c.package) + "\" can't be added, as Vantrell can't unpack it:";
        for (const std::string& entry : c.entries) expected += "\r\n" + entry;
        expected += "\r\n\r\nRepack it as an ordinary ZIP archive (with a password, if it needs one) and add it "
                    "again.";
        EXPECT_EQ(host.asked[0].text, expected);
        EXPECT_THAT(notices.texts, IsEmpty());
        ExpectNothingChanged();
    }
}

// A wrong password is found on one file before anything is written: nothing
// is extracted, no store folder made, no journal written, and one box says so.
TEST_F(AddCarTest, AWrongPasswordIsRefusedBeforeAnythingIsWritten) {
    for (const char* package : {"password-AES256.vtz", "password-ZipCrypto.vtz"}) {
        SCOPED_TRACE(package);
        Pick(package);
        host.asked.clear();
        DialogScript script(kPasswordClassName, {[](HWND dialog) {
            SetWindowTextA(GetDlgItem(dialog, kPasswordBox), "wrong");
            PostMessageA(GetDlgItem(dialog, kPasswordOK), BM_CLICK, 0, 0);
        }});
        NoticeRecorder notices;
        EXPECT_FALSE(AddCar(MainWindowHandle()));
        ASSERT_EQ(host.asked.size(), 1u);
        EXPECT_EQ(host.asked[0].text, "The password for \"" + Package(package) + "\" is wrong; the car was not added.");
        EXPECT_EQ(host.asked[0].title, "Error");
        EXPECT_THAT(notices.texts, IsEmpty());
        ExpectNothingChanged();
    }
}

// RAR and 7z packages carry no info block: the car information dialog asks,
// and their files land in the store as a ZIP package's would.
TEST_F(AddCarTest, RarAnd7zPackagesAreAddedThroughTheCarInformationDialog) {
    const struct {
        const char* package;  // made by tests/fixtures/make-fixtures, in the folder above the add-on packages
        std::vector<std::string> files;
    } cases[] = {
        {"..\\rar5_multiple_files_solid.rar", {"test1.bin", "test2.bin", "test3.bin", "test4.bin"}},
        {"..\\rar_filter.rar", {"bsdcat.exe"}},
        {"..\\7z-lzma2.7z", {"car.ini", "car.viv", "skin.fsh"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.package);
        Pick(c.package);
        host.asked.clear();
        host.answers = {IDYES};
        AddInfoScript script({[](HWND dialog) {
            Type(dialog, kTxtCN, "Packed Car");
            SendMessageA(Control(dialog, kCboReplaces), CB_SELECTSTRING, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>("viprgts"));
            PostMessageA(Control(dialog, kCmdOK), BM_CLICK, 0, 0);
        }});
        NoticeRecorder notices;
        EXPECT_TRUE(AddCar(MainWindowHandle()));
        ASSERT_EQ(host.asked.size(), 1u);
        EXPECT_EQ(host.asked[0].text, NoInfoQuestion(c.package));
        ASSERT_EQ(gCars(gCars.Count()).Name, "Packed Car");
        EXPECT_EQ(FilesIn(gAppDir + "cardata\\" + gCars(gCars.Count()).DataFolder), c.files);
        EXPECT_THAT(notices.texts, Contains("Extraction complete."));
    }
    EXPECT_EQ(gCars.Count(), carsBefore + static_cast<int>(std::size(cases)));
}

// A RAR package whose own comment holds the info block is added as a ZIP
// package with one is: without a question.
TEST_F(AddCarTest, ARarPackageWhoseCommentHoldsTheInfoBlockAsksNothing) {
    TempFolder downloads;
    host.pickedFile = downloads / "Rally.rar";
    WriteFile(host.pickedFile, Rar4WithStoredComment("[vantrell-1]\r\nFalcon GT Rally\r\nAnn\r\nf50\r\n"));
    EXPECT_TRUE(AddCar(MainWindowHandle()));
    EXPECT_THAT(host.asked, IsEmpty());
    ASSERT_EQ(gCars.Count(), carsBefore + 1);
    EXPECT_EQ(gCars(gCars.Count()).Name, "Falcon GT Rally");
    EXPECT_EQ(gCars(gCars.Count()).Author, "Ann");
    EXPECT_EQ(gCars(gCars.Count()).Base, "f50");
    EXPECT_EQ(FilesIn(gAppDir + "cardata\\" + gCars(gCars.Count()).DataFolder), std::vector<std::string>{"a.txt"});
}

// The names of the files in the folder as the user sees them, whatever the ANSI code page.
std::vector<std::wstring> WideFilesIn(const std::string& folder) {
    std::wstring pattern(folder.begin(), folder.end());
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((pattern + L"\\*").c_str(), &found);
    std::vector<std::wstring> files;
    for (bool more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &found))
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.emplace_back(found.cFileName);
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
    std::sort(files.begin(), files.end());
    return files;
}

// Packages as other writers make them (tests/fixtures/make-fixtures): names in
// UTF-8 (Python) and in the OEM code page (as DOS and Windows archivers write
// them) land under their own names, and an end record that leaves every value
// to its ZIP64 end record is read through that.
TEST_F(AddCarTest, PackagesAsOtherWritersMakeThemAreAddedWithTheirNames) {
    const std::vector<std::wstring> foreign = {L"Citro\u00EBn.tex", L"L\u00E9ame.txt", L"car.ini"};
    const struct {
        const char* package;
        const char* car;
        std::vector<std::wstring> files;
    } cases[] = {
        {"py-utf8-names.zip", "UTF-8 Names", foreign},
        {"oem-names.zip", "OEM Names", foreign},
        {"py-end-ffff.zip", "All Ones", {L"car.ini", L"car.viv", L"skin.fsh"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.package);
        Pick(std::string("..\\") + c.package);
        NoticeRecorder notices;
        EXPECT_TRUE(AddCar(MainWindowHandle()));
        EXPECT_THAT(host.asked, IsEmpty());
        ASSERT_EQ(gCars(gCars.Count()).Name, c.car);
        EXPECT_EQ(WideFilesIn(gAppDir + "cardata\\" + gCars(gCars.Count()).DataFolder), c.files);
        EXPECT_THAT(notices.texts, Contains("Extraction complete."));
    }
    EXPECT_EQ(gCars.Count(), carsBefore + static_cast<int>(std::size(cases)));
}

// bsdtar writes "./" before every name; that folder name is thrown away, not refused.
TEST_F(AddCarTest, FolderNamesThatAreThrownAwayDoNotRefuseAPackage) {
    Pick("bsdtar-dot.vtz");
    EXPECT_TRUE(AddCar(MainWindowHandle()));
    EXPECT_THAT(host.asked, IsEmpty());
    std::vector<std::string> folders = StoreFolders();
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_THAT(FilesIn(gAppDir + "cardata\\" + folders[0]), ElementsAre("body.geo", "car.ini"));
    EXPECT_EQ(gCars(gCars.Count()).Name, "Dot Car");
}

// The main window refills its own drop-down after the command, so the button runs it here.
TEST_F(AddCarTest, TheCarChoicesAreRefilledOnlyWhenOpenAndTheNewCarFitsTheRow) {
    Pick("Falcon GT Street.vtz");
    ClickAddCar();  // no row selected yet
    EXPECT_FALSE(IsWindowEnabled(CarChoice()));
    EXPECT_EQ(SendMessageA(CarChoice(), CB_GETCOUNT, 0, 0), 0);

    SelectRow("911t");
    ASSERT_TRUE(IsWindowEnabled(CarChoice()));
    ClickAddCar();
    EXPECT_THAT(ItemTexts(CarChoice()), ElementsAre("Porsche 911 Turbo (EA)"));

    SelectRow("f50");
    EXPECT_EQ(SendMessageA(CarChoice(), CB_GETCOUNT, 0, 0), 3);  // the stock car and the two added before
    ClickAddCar();
    EXPECT_EQ(SendMessageA(CarChoice(), CB_GETCOUNT, 0, 0), 4);
    EXPECT_THAT(ItemTexts(CarChoice()), Contains("Falcon GT Street (Sample Author)"));
    EXPECT_EQ(SelectedText(CarChoice()), "Ferrari F50 (EA)");
}

TEST_F(AddCarTest, TheMainWindowsAddCarButtonRunsTheCommand) {
    Pick("Falcon GT Street.vtz");
    SendMessageA(GetDlgItem(MainWindowHandle(), kMainAddCar), BM_CLICK, 0, 0);
    EXPECT_EQ(gCars.Count(), carsBefore + 1);
    EXPECT_EQ(StoreFolders().size(), 1u);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(MainWindowHandle(), kMainAddCar)));
}

// While the store folder is filled, the journal names it, so that start-up
// removes it after a kill; once the car list names it, the journal is gone.
TEST_F(AddCarTest, TheJournalNamesTheStoreFolderUntilTheCarListDoes) {
    Pick("Falcon GT Street.vtz");
    std::vector<std::string> named;
    host.onPump = [&] {
        std::optional<JournalEntry> entry = ReadJournal(gAppDir);
        if (const auto* fill = entry ? std::get_if<StoreFolderFill>(&*entry) : nullptr)
            named.push_back(fill->storeFolder);
    };

    ASSERT_TRUE(AddCar(MainWindowHandle()));

    ASSERT_EQ(StoreFolders().size(), 1u);
    EXPECT_THAT(named, Not(IsEmpty()));
    EXPECT_THAT(named, Each(StoreFolders()[0]));
    EXPECT_FALSE(Exists(gAppDir + "vantrell.journal"));
    EXPECT_EQ(CarList(), carListBefore + "Falcon GT Street\r\nSample Author\r\nf50\r\n" + StoreFolders()[0] + "\r\n");
}

TEST_F(AddCarTest, ACarListThatCannotBeWrittenIsReportedAndNothingIsLeft) {
    // Another program reads the car list and lets nobody write to it meanwhile.
    std::string carList = gAppDir + "vantrell.car.cfg";
    HANDLE reader = CreateFileA(carList.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    Pick("Falcon GT Street.vtz");
    AddCar(MainWindowHandle());
    CloseHandle(reader);
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].title, "Error");
    EXPECT_THAT(host.asked[0].text, HasSubstr("\"" + carList + "\""));
    EXPECT_THAT(host.asked[0].text, testing::StartsWith(AddFailed("Falcon GT Street.vtz")));
    ExpectNothingChanged();
}

// The package is read where the user chose it: no copy goes through the
// temporary folder, whose names others can foresee and take first.
TEST_F(AddCarTest, TheTemporaryFolderPlaysNoPart) {
    SetEnvironmentVariableA("TEMP", (temp / "missing").c_str());
    Pick("Falcon GT Street.vtz");
    EXPECT_TRUE(AddCar(MainWindowHandle()));
    EXPECT_THAT(host.asked, IsEmpty());
    ASSERT_EQ(gCars.Count(), carsBefore + 1);
    EXPECT_EQ(gCars(carsBefore + 1).Name, "Falcon GT Street");
    EXPECT_FALSE(Exists(temp / "missing"));
}

// What the questions were asked about is what is extracted: while the command
// runs, the package cannot be changed, replaced or deleted.
TEST_F(AddCarTest, ThePackageStaysAsItWasWhileTheCommandRuns) {
    std::string package = temp / "Night Runner.zip";
    ASSERT_TRUE(CopyFileA(FixturePath("addon\\Night Runner.zip").c_str(), package.c_str(), FALSE));
    host.pickedFile = package;
    std::vector<DWORD> failures;
    host.onAsk = [&](const AskedMessage&) {
        HANDLE writer = CreateFileA(package.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
        failures.push_back(writer == INVALID_HANDLE_VALUE ? GetLastError() : 0);
        if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
        failures.push_back(DeleteFileA(package.c_str()) ? 0 : GetLastError());
        failures.push_back(MoveFileA(package.c_str(), (package + ".moved").c_str()) ? 0 : GetLastError());
    };
    host.answers = {IDNO};
    EXPECT_FALSE(AddCar(MainWindowHandle()));
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_THAT(host.asked[0].text, HasSubstr("The file \"" + package + "\" does not have the required information"));
    EXPECT_THAT(failures, ElementsAre(ERROR_SHARING_VIOLATION, ERROR_SHARING_VIOLATION, ERROR_SHARING_VIOLATION));
    EXPECT_TRUE(Exists(package));
    ExpectNothingChanged();
}

TEST_F(AddCarTest, AMissingCarStoreIsReportedAndNothingIsLeft) {
    RemoveTree(gAppDir + "cardata");
    Pick("Falcon GT Street.vtz");
    AddCar(MainWindowHandle());
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_THAT(host.asked[0].text, HasSubstr("Could not open the folder \"" + gAppDir + "cardata\""));
    EXPECT_FALSE(Exists(gAppDir + "cardata"));
    EXPECT_EQ(CarList(), carListBefore);
    EXPECT_THAT(TemporaryFiles(), IsEmpty());
    EXPECT_FALSE(NoticeVisible());
}

TEST_F(AddCarTest, WhenEveryStoreNameIsTakenTheCommandSaysSo) {
    // A program folder whose car store holds car00000 to car09999, made beforehand (quicker outside Wine).
    gAppDir = FixturePath("addon\\full-app\\");
    ASSERT_TRUE(Exists(gAppDir + "cardata\\car09999"));
    Pick("Falcon GT Street.vtz");
    AddCar(MainWindowHandle());
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_THAT(host.asked[0].text, HasSubstr("All 10,000 car store folder names"));
    EXPECT_THAT(host.asked[0].text, HasSubstr(gAppDir + "cardata"));
    EXPECT_EQ(FoldersIn(gAppDir + "cardata\\").size(), 10000u);
    EXPECT_THAT(TemporaryFiles(), IsEmpty());
    EXPECT_FALSE(NoticeVisible());
}

}  // namespace

namespace {

// Each dropped file takes Add Car's path after its file dialog, one after another.
TEST_F(AddCarTest, DroppedFilesAreAddedOneAfterAnotherAsAddCarWouldAddThem) {
    SelectRow("f50");
    NoticeRecorder notices;
    Drop({"Falcon GT Street.vtz", "text.vtz", "Night Runner.zip", "base-F50.vtz"});

    EXPECT_THAT(host.dialogRequests, IsEmpty());
    // The refusals wait for the end, in one box: a long list asks for one answer.
    ASSERT_EQ(host.asked.size(), 2u);
    EXPECT_EQ(host.asked[0].text, NoInfoQuestion("Night Runner.zip"));  // answered No
    EXPECT_EQ(host.asked[1].text, Corrupt("text.vtz") + "\r\n\r\n" + NoBase("base-F50.vtz", "F50"));
    EXPECT_EQ(host.asked[1].title, "Error");
    EXPECT_EQ(host.asked[1].style, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    for (const AskedMessage& message : host.asked) EXPECT_EQ(message.owner, MainWindowHandle());

    std::vector<std::string> folders = StoreFolders();
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(CarList(), carListBefore + "Falcon GT Street\r\nSample Author\r\nf50\r\n" + folders[0] + "\r\n");
    EXPECT_EQ(gCars.Count(), carsBefore + 1);
    EXPECT_THAT(ItemTexts(CarChoice()), Contains("Falcon GT Street (Sample Author)"));
    EXPECT_THAT(TemporaryFiles(), IsEmpty());
    EXPECT_FALSE(NoticeVisible());
    EXPECT_EQ(std::count(notices.texts.begin(), notices.texts.end(), "Car added successfully."), 1);
    EXPECT_TRUE(GetWindowLongPtrA(MainWindowHandle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
}

// A dropped folder and a path that names nothing are refused, in one box that
// names each and says why; the packages among them are added.
TEST_F(AddCarTest, DroppedFoldersAndMissingPathsAreRefusedByName) {
    MakeFolders(temp / "Some Folder.vtz");
    std::string folder = temp / "Some Folder.vtz", missing = temp / "Gone Car.vtz";
    DropPaths({folder, Package("Falcon GT Street.vtz"), missing});

    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].text,
              "\"" + folder + "\" is a folder, not a car package.\r\n\r\n\"" + missing + "\" was not found.");
    EXPECT_EQ(host.asked[0].title, "Error");
    EXPECT_EQ(host.asked[0].style, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_EQ(StoreFolders().size(), 1u);
    EXPECT_THAT(TemporaryFiles(), IsEmpty());

    // Named on the command line, they meet the same refusals.
    host.asked.clear();
    AddPackagesToMainWindow({missing, folder});
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].text,
              "\"" + missing + "\" was not found.\r\n\r\n\"" + folder + "\" is a folder, not a car package.");
}

// A drop in wide text from a folder whose name the ANSI code page cannot hold:
// the package is added, and every refusal names its package by its real name.
TEST_F(AddCarTest, AWideDropFromAnyFolderIsAddedAndNamedByItsRealName) {
    std::string folder = temp / kDownloadsFolder + "\\";
    for (const char* package : {"Falcon GT Street.vtz", "text.vtz"})
        CopyFileToUtf8Path(Package(package), folder + package);
    std::string missing = folder + kLodz + ".vtz";
    DropPaths({folder + "Falcon GT Street.vtz", folder + "text.vtz", missing}, true);

    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].text, "The file \"" + folder + "text.vtz\" is corrupt or damaged!\r\n\r\n\"" + missing +
                                      "\" was not found.");
    EXPECT_TRUE(host.asked[0].utf8);
    EXPECT_EQ(StoreFolders().size(), 1u);
    EXPECT_EQ(gCars.Count(), carsBefore + 1);
    RemoveUtf8Tree(folder);
}

TEST_F(AddCarTest, TwoDroppedPackagesBecomeTwoCars) {
    Drop({"Falcon GT Street.vtz", "bsdtar-dot.vtz"});
    EXPECT_THAT(host.asked, IsEmpty());
    EXPECT_EQ(StoreFolders().size(), 2u);
    ASSERT_EQ(gCars.Count(), carsBefore + 2);
    EXPECT_EQ(gCars(carsBefore + 1).Name, "Falcon GT Street");
    EXPECT_EQ(gCars(carsBefore + 2).Name, "Dot Car");
}

// Handed over as a second start of the program hands its packages over.
LRESULT HandOver(const std::string& bytes, ULONG_PTR tag = kPackageListTag) {
    COPYDATASTRUCT data{tag, static_cast<DWORD>(bytes.size()), bytes.empty() ? nullptr : const_cast<char*>(bytes.data())};
    return SendMessageA(MainWindowHandle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

void HandleWaitingEvents() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchEvent(msg);
}

// While a command runs the window takes no drop; packages that arrive all the
// same, dropped or handed over by a second start, wait for the command and
// are then added in the order they came, each as Add Car adds it.
TEST_F(AddCarTest, PackagesArrivingWhileACommandRunsAreAddedInTurnWhenItEnds) {
    Pick("Falcon GT Street.vtz");
    int arrivals = 0;
    LONG_PTR styleDuringCommand = 0;
    LRESULT handOverAnswer = 0;
    host.onPump = [&] {
        if (arrivals++) return;
        styleDuringCommand = GetWindowLongPtrA(MainWindowHandle(), GWL_EXSTYLE);
        POINT point{10, 10};
        PostMessageA(MainWindowHandle(), WM_DROPFILES,
                     reinterpret_cast<WPARAM>(FileList({FixturePath("addon\\bsdtar-dot.vtz")}, point)), 0);
        handOverAnswer = HandOver(PackageListBytes({FixturePath("addon\\Falcon GT Street.vtz")}));
    };
    ClickAddCar();
    EXPECT_EQ(gCars.Count(), carsBefore + 1) << "nothing is added while the command runs";
    host.onPump = nullptr;
    HandleWaitingEvents();

    EXPECT_FALSE(styleDuringCommand & WS_EX_ACCEPTFILES);
    EXPECT_TRUE(handOverAnswer);
    EXPECT_THAT(host.asked, IsEmpty());
    ASSERT_EQ(gCars.Count(), carsBefore + 3);
    EXPECT_EQ(gCars(carsBefore + 1).Name, "Falcon GT Street");
    // The hand-over is sent, so it arrives before the drop that was posted first.
    EXPECT_EQ(gCars(carsBefore + 2).Name, "Falcon GT Street");
    EXPECT_EQ(gCars(carsBefore + 3).Name, "Dot Car");
    EXPECT_EQ(StoreFolders().size(), 3u);
    EXPECT_TRUE(GetWindowLongPtrA(MainWindowHandle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);

    // Nothing was kept twice: the next command adds only its own car.
    ClickAddCar();
    HandleWaitingEvents();
    EXPECT_EQ(gCars.Count(), carsBefore + 4);
}

// A package handed over while the player answers the closing question is
// named as the window goes, not dropped unseen.
TEST_F(AddCarTest, PackagesArrivingWhileTheWindowClosesAreNamed) {
    std::string falcon = FixturePath("addon\\Falcon GT Street.vtz");
    gPlaceholders(1).CarIndex = 2;  // a pending change, so closing asks first
    host.onAsk = [&](const AskedMessage& message) {
        if (message.title == "Close") HandOver(PackageListBytes({falcon}));
    };
    host.answers = {IDNO, IDOK};
    SendMessageA(MainWindowHandle(), WM_CLOSE, 0, 0);

    ASSERT_EQ(host.asked.size(), 2u);
    EXPECT_EQ(host.asked[1].text,
              "Vantrell was closed before it could add these packages; open them again to add them:\r\n\"" + falcon +
                  "\"");
    EXPECT_FALSE(IsWindow(MainWindowHandle()));
    EXPECT_EQ(gCars.Count(), carsBefore);
    EXPECT_THAT(StoreFolders(), IsEmpty());
}

std::string NotAFile(const std::string& path) {
    return "\"" + path + "\" was not taken: it is not the full path of a file on a drive or a network share.";
}

// A hand-over comes from another process: its bytes are checked, and only
// full paths of files go on to Add Car; the others are named in one box.
TEST_F(AddCarTest, HandedOverPackagesAreCheckedBeforeTheyAreAdded) {
    std::string falcon = Package("Falcon GT Street.vtz");
    struct Case {
        const char* name;
        std::string bytes;
        ULONG_PTR tag;
        bool accepted;
        std::vector<std::string> refused;
    } cases[] = {
        {"OtherTag", PackageListBytes({falcon}), kPackageListTag + 1, false, {}},
        {"NoEndingNul", falcon, kPackageListTag, false, {}},
        {"TooLarge", std::string(kLargestPackageList + 1, '\0'), kPackageListTag, false, {}},
        {"RelativePath", PackageListBytes({"addon\\Falcon GT Street.vtz"}), kPackageListTag, true,
         {"addon\\Falcon GT Street.vtz"}},
        {"DevicePath", PackageListBytes({"\\\\.\\C:\\x.vtz", "\\\\?\\" + falcon}), kPackageListTag, true,
         {"\\\\.\\C:\\x.vtz", "\\\\?\\" + falcon}},
        {"Pipe", PackageListBytes({"\\\\host\\pipe\\car.vtz", "\\\\HOST\\Pipe\\x", "\\\\.\\pipe\\x"}),
         kPackageListTag, true, {"\\\\host\\pipe\\car.vtz", "\\\\HOST\\Pipe\\x", "\\\\.\\pipe\\x"}},
        {"MailSlot", PackageListBytes({"\\\\host\\mailslot\\x"}), kPackageListTag, true, {"\\\\host\\mailslot\\x"}},
        {"DeviceName", PackageListBytes({"C:\\cars\\CON", "C:\\cars\\nul .vtz", "C:\\com1.zip"}), kPackageListTag,
         true, {"C:\\cars\\CON", "C:\\cars\\nul .vtz", "C:\\com1.zip"}},
        {"ControlCharacter", PackageListBytes({falcon + "\n"}), kPackageListTag, true, {falcon + "\n"}},
        {"Empty", "", kPackageListTag, true, {}},
    };
    for (const Case& c : cases) {
        host.asked.clear();
        EXPECT_EQ(HandOver(c.bytes, c.tag) != 0, c.accepted) << c.name;
        HandleWaitingEvents();
        EXPECT_EQ(gCars.Count(), carsBefore) << c.name;
        std::string named;
        for (const std::string& path : c.refused) named += (named.empty() ? "" : "\r\n\r\n") + NotAFile(path);
        if (named.empty()) {
            EXPECT_THAT(host.asked, IsEmpty()) << c.name;
        } else {
            ASSERT_EQ(host.asked.size(), 1u) << c.name;
            EXPECT_EQ(host.asked[0].text, named) << c.name;
        }
    }
    EXPECT_THAT(StoreFolders(), IsEmpty());

    // A network share is a place for packages like a drive; a server's pipes are not.
    host.asked.clear();
    EXPECT_TRUE(HandOver(PackageListBytes({"\\\\.\\C:\\x.vtz", falcon, "\\\\server\\cars\\Gone.vtz"})));
    HandleWaitingEvents();
    EXPECT_EQ(gCars.Count(), carsBefore + 1);
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_THAT(host.asked[0].text, testing::StartsWith(NotAFile("\\\\.\\C:\\x.vtz") + "\r\n\r\n"));
    EXPECT_THAT(host.asked[0].text, HasSubstr("\\\\server\\cars\\Gone.vtz"));
    EXPECT_THAT(host.asked[0].text, Not(HasSubstr(NotAFile("\\\\server\\cars\\Gone.vtz"))));
}

// A flood of paths from another process, missing files all of them, asks for
// one answer, and the queue takes no more than its share; the window then
// works on and closes as usual.
TEST_F(AddCarTest, AFloodOfHandedOverPathsAsksOneAnswer) {
    std::vector<std::string> flood;
    for (int i = 0; i < 20000; ++i) flood.push_back(temp / ("gone\\car" + std::to_string(i) + ".vtz"));
    host.asked.clear();
    EXPECT_TRUE(HandOver(PackageListBytes(flood)));
    EXPECT_TRUE(HandOver(PackageListBytes({Package("Falcon GT Street.vtz")})));
    HandleWaitingEvents();

    ASSERT_EQ(host.asked.size(), 1u);
    const std::string& text = host.asked[0].text;
    EXPECT_THAT(text, testing::StartsWith("19900 more package(s) were not taken: at most 100 wait to be added."));
    EXPECT_THAT(text, HasSubstr("\r\n\r\n1 more package(s) were not taken"));
    EXPECT_THAT(text, HasSubstr("\"" + flood[0] + "\" was not found."));
    EXPECT_THAT(text, HasSubstr("92 more were refused as well."));
    EXPECT_EQ(gCars.Count(), carsBefore) << "the package past the cap waits for nothing";
    EXPECT_THAT(StoreFolders(), IsEmpty());

    host.asked.clear();
    EXPECT_TRUE(HandOver(PackageListBytes({Package("Falcon GT Street.vtz")})));
    HandleWaitingEvents();
    EXPECT_THAT(host.asked, IsEmpty());
    EXPECT_EQ(gCars.Count(), carsBefore + 1);
}

}  // namespace
