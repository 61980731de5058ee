#include "addon/AddCar.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "addon/PackageInfo.h"
#include "addon/frmAddInfo.h"
#include "addon/mCommonDialog.h"
#include "archive/CodePage.h"
#include "archive/cUnzip.h"
#include "database/CarDatabase.h"
#include "database/DatabaseFormat.h"
#include "database/DiskFlush.h"
#include "database/FileOps.h"
#include "database/Journal.h"
#include "database/StockCars.h"
#include "database/TextFile.h"
#include "startup/Errors.h"
#include "startup/GameInstall.h"
#include "startup/Host.h"
#include "startup/Notices.h"

namespace {

constexpr char kFilter[] =
    "All Supported Files|*.zip;*.vtz|Vantrell Addon Cars (*.vtz)|*.vtz|ZIP Files (*.zip)|*.zip|All Files (*.*)|*.*";
constexpr char kNoInfoQuestion[] =
    "The file you selected does not have the required information to add a car. This file might not contain a NFS "
    "HP2 car. If you choose to use this file, you will need to enter some information about the car. Do you want to "
    "continue?";
constexpr char kNoCarBase[] =
    "You can't add this add-on/car because there is no car base to choose from: none of the placeholders is a "
    "stock NFS HP2 car.";
constexpr char kFailureHeading[] = "The car could not be added.";
constexpr ULONGLONG kExtractionTimeLimitMilliseconds = 30000;
constexpr size_t kShownProblems = 10;

struct NewCar {
    std::string name;
    std::string author;
    std::string base;
};

// The full path of the package the user picks, or empty when the dialog is cancelled.
std::string ChoosePackage(HWND owner) {
    std::string fileName, fileTitle, filter = kFilter;
    bool readOnly = true;
    long filterIndex = 1, flags = 0;
    ShowOpenDialog(fileName, fileTitle, true, false, readOnly, true, filter, filterIndex, "", "Add Car", "zip",
                   owner, flags);
    return fileName;
}

// Reads the info block from a temporary copy of the package, which is gone again on return.
PackageInfo CheckPackage(const std::string& package) {
    TempPath copy(MakeTempArchiveName(), TempPath::Kind::File);  // a copy cut short goes too
    CopyOneFile(package, copy.Path());
    return ReadPackageInfo(copy.Path());
}

// The values of the info block, or those the user types in the car information
// dialog after agreeing to go on without one. False when the user declines.
bool AnyStockPlaceholder() {
    for (int index = 1; index <= gPlaceholders.Count(); ++index)
        if (IsStockCar(gPlaceholders(index).Folder)) return true;
    return false;
}

bool GetCarInformation(HWND owner, const PackageInfo& info, NewCar& car) {
    if (info.outcome == PackageOutcome::Info) {
        car = NewCar{info.carName, info.author, info.base};
        return true;
    }
    if (Ask(owner, kNoInfoQuestion, "Add Car", MB_YESNO | MB_ICONINFORMATION) != IDYES) return false;
    // The dialog's list offers only stock placeholders: with none, there is nothing to pick.
    if (!AnyStockPlaceholder()) {
        Ask(owner, kNoCarBase, "Error", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    CarInformation typed;
    if (!ShowAddInfo(owner, typed)) return false;
    bool known = typed.placeholder >= 1 && typed.placeholder <= gPlaceholders.Count();
    car = NewCar{typed.carName, typed.author, known ? gPlaceholders(typed.placeholder).Folder : std::string()};
    return true;
}

bool IsPlaceholderFolder(const std::string& base) {
    for (int index = 1; index <= gPlaceholders.Count(); ++index)
        if (gPlaceholders(index).Folder == base) return true;
    return false;
}

// The package and what the extractor reported as wrong, for the failure message.
std::string ExtractionFailure(const std::string& package, const std::vector<std::string>& problems) {
    std::string text = "\"" + package + "\" could not be extracted";
    if (problems.empty()) return text + ": the extraction did not end within 30 seconds.";
    text += ":";
    for (size_t i = 0; i < problems.size() && i < kShownProblems; ++i) text += "\r\n" + problems[i];
    if (problems.size() > kShownProblems)
        text += "\r\n...and " + std::to_string(problems.size() - kShownProblems) + " more.";
    return text;
}

std::string StoreFolderName(int number) {
    std::string digits = std::to_string(number);
    return "car" + std::string(5 - digits.size(), '0') + digits;
}

// One run of the command, with the extractor's events; the flags are those
// that the event handlers set while Unzip runs.
// Names the store folder in the journal from before it is made until the car
// list names it or it is gone, so that start-up removes what a kill leaves of
// it, and only that.
class StoreFolderJournal {
public:
    StoreFolderJournal() = default;
    StoreFolderJournal(const StoreFolderJournal&) = delete;
    StoreFolderJournal& operator=(const StoreFolderJournal&) = delete;
    // A journal that cannot be removed does no harm: the next start finds the folder settled.
    ~StoreFolderJournal() {
        if (path_.empty() || (made_ && !settled_ && !NothingAt(path_))) return;
        try {
            ClearJournal(gAppDir);
        } catch (const std::exception&) {
        }
    }
    void Name(const std::string& name, const std::string& path) {
        WriteJournal(gAppDir, StoreFolderFill{name});
        path_ = path;
    }
    void Made() { made_ = true; }
    void Settle() { settled_ = true; }

private:
    std::string path_;
    bool made_ = false;
    bool settled_ = false;
};

class AddCarRun final : public cUnzipEvents {
public:
    explicit AddCarRun(HWND mainWindow) : mainWindow_(mainWindow) {}
    // True when the car was added.
    bool Run(const std::string& package);

private:
    HWND mainWindow_;
    std::unique_ptr<cUnzip> cUZ;
    bool bExtractDone = false;
    bool bExtractFailed = false;
    int iExtractCount = 0;
    StoreFolderJournal journal_;  // outlives storeFolder_, which may remove the folder as it goes
    TempPath storeFolder_;        // the store folder made by this run, until the car list names it

    std::string MakeStoreFolder();
    bool Extract(const std::string& package);
    void WaitForExtraction();
    void AddToCarList(const NewCar& car, const std::string& folderName);
    void Fail(const std::exception& failure);

    void Cancel(const std::string& sMsg, bool& bCancel) override { cUZ_Cancel(sMsg, bCancel); }
    void PasswordRequest(std::string& sPassword, bool& bCancel) override { cUZ_PasswordRequest(sPassword, bCancel); }
    void Progress(int32_t lCount, const std::string& sMsg) override { cUZ_Progress(lCount, sMsg); }
    void cUZ_Cancel(const std::string& sMsg, bool& bCancel);
    void cUZ_PasswordRequest(std::string& sPassword, bool& bCancel);
    void cUZ_Progress(int32_t lCount, const std::string& sMsg);
};

bool AddCarRun::Run(const std::string& package) {
    NewCar car;
    try {
        PackageInfo info = CheckPackage(package);
        if (info.outcome == PackageOutcome::Corrupt) {
            Ask(mainWindow_, "File is corrupt or damaged!", "Error", MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        if (!GetCarInformation(mainWindow_, info, car)) return false;
        if (!IsPlaceholderFolder(car.base)) {
            Ask(mainWindow_, "You can't add this add-on/car because you do not have the car base for " + car.base,
                "Error", MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        ShowStatus("Preparing to extract files...");
        std::string folderName = MakeStoreFolder();
        if (!Extract(package)) {
            ShowStatus("Cleaning up...");
            storeFolder_.Remove();
            ShowStatus("Car adding failed.");
            PauseOneSecond();
            HideStatus();
            ReportFailure(mainWindow_, kFailureHeading,
                          std::runtime_error(ExtractionFailure(package, cUZ->Problems())));
            return false;
        }
        ShowStatus("Updating cars information...");
        AddToCarList(car, folderName);
    } catch (const std::exception& failure) {
        Fail(failure);
        return false;
    }
    ShowStatus("Car added successfully.");
    PauseOneSecond();
    HideStatus();
    return true;
}

// A free name from car00000 to car09999, drawn at random. The journal names the
// folder before it is made, so that a kill leaves no folder that nothing names.
std::string AddCarRun::MakeStoreFolder() {
    std::string cardata = CarStoreFolder() + "\\";
    int number = DrawFreeNumber([&](int candidate) { return NothingAt(cardata + StoreFolderName(candidate)); });
    if (number < 0)
        throw std::runtime_error("All 10,000 car store folder names (car00000 to car09999) are taken in \"" +
                                 cardata + "\".\r\nRemove the folders there that no car in vantrell.car.cfg uses, "
                                 "then add the car again.");
    std::string name = StoreFolderName(number), path = cardata + name;
    journal_.Name(name, path);
    if (!CreateFolderIfFree(path, "Could not create the car store folder"))
        throw SystemError("Could not create the car store folder", path, ERROR_ALREADY_EXISTS);
    journal_.Made();
    storeFolder_ = TempPath(path, TempPath::Kind::Folder);
    return name;
}

// True when the whole package was extracted: Unzip succeeded, its completion
// was reported, and no entry was refused. Completion is told only once Unzip
// has returned: the first Progress comes before any file is written.
bool AddCarRun::Extract(const std::string& package) {
    cUZ = std::make_unique<cUnzip>(this);
    cUZ->SetZipFile(package);
    cUZ->SetUnzipFolder(storeFolder_.Path());
    cUZ->SetOverwriteExisting(true);
    cUZ->SetUseFolderNames(false);
    iExtractCount = 0;
    bExtractDone = false;
    bExtractFailed = false;
    if (!cUZ->Unzip()) {
        bExtractFailed = true;
    } else if (iExtractCount > 0 && iExtractCount >= cUZ->FileCount()) {
        ShowStatus("Extraction complete.");
        bExtractDone = true;
    }
    WaitForExtraction();
    return bExtractDone && !bExtractFailed;
}

void AddCarRun::WaitForExtraction() {
    ULONGLONG start = TheHost().Milliseconds();
    do {
        TheHost().PumpEvents();
        if (MillisecondsPassedSince(start, kExtractionTimeLimitMilliseconds)) {
            ShowStatus("Error: extraction took longer than expected (30 secs)");
            PauseOneSecond();
            bExtractFailed = true;
        }
    } while (!bExtractDone && !bExtractFailed);
}

// Puts the record at the end of the car list in one step, once the car's
// files are on disk, and reloads gCars; when the list cannot be read back, the
// file gets its old content again.
void AddCarRun::AddToCarList(const NewCar& car, const std::string& folderName) {
    FlushFolderFiles(storeFolder_.Path());
    std::string carList = gAppDir + kCarListFile;
    bool existed = !NothingAt(carList);
    std::string before = existed ? ReadWholeFile(carList) : std::string();
    ReplaceFileContent(carList, before + CarRecordText({car.name, car.author, car.base, folderName}));
    try {
        LoadCarList();
    } catch (...) {
        if (existed)
            ReplaceFileContent(carList, before);
        else
            DeleteFileQuietly(carList);
        throw;
    }
    storeFolder_.Keep();  // the new record names it
    journal_.Settle();
}

void AddCarRun::Fail(const std::exception& failure) {
    storeFolder_ = TempPath();  // removed before the message; the failure that stopped the command is the one told
    HideStatus();
    ReportFailure(mainWindow_, kFailureHeading, failure);
}

void AddCarRun::cUZ_Cancel(const std::string& sMsg, bool&) {
    ShowStatus("Extracting file: " + std::string(FileNamePart(sMsg)) + "...");
}

void AddCarRun::cUZ_PasswordRequest(std::string&, bool& bCancel) {
    ShowStatus("Error: One or more files are password protected!");
    PauseOneSecond();
    bCancel = true;
    bExtractFailed = true;
}

void AddCarRun::cUZ_Progress(int32_t, const std::string&) { ++iExtractCount; }

}  // namespace

bool AddCar(HWND mainWindow) {
    std::string package = ChoosePackage(mainWindow);
    return !package.empty() && AddPackage(mainWindow, package);
}

bool AddPackage(HWND mainWindow, const std::string& package) {
    AddCarRun run(mainWindow);
    return run.Run(package);
}
