#include "operations/AddonInstall.h"

#include <windows.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "archive/CodePage.h"
#include "archive/cUnzip.h"
#include "database/CarDatabase.h"
#include "database/DataFolder.h"
#include "database/DatabaseFormat.h"
#include "database/HeldStore.h"
#include "operations/Front.h"
#include "operations/Journal.h"
#include "operations/Leftovers.h"
#include "operations/Recovery.h"
#include "platform/DiskFlush.h"
#include "platform/Errors.h"
#include "platform/FileOps.h"
#include "platform/Host.h"
#include "platform/TextFile.h"
#include "platform/Unicode.h"

namespace {

constexpr size_t kShownProblems = 10;

// The package and what the extractor reported as wrong, for the failure
// message: UTF-8, as the package's path is.
std::string ExtractionFailure(const std::string& package, const std::vector<std::string>& problems) {
    std::string text = "\"" + package + "\" could not be extracted";
    if (problems.empty()) return text + ".";
    text += ":";
    for (size_t i = 0; i < problems.size() && i < kShownProblems; ++i)
        text += "\r\n" + Utf8FromAnsiQuoting(problems[i], package);
    if (problems.size() > kShownProblems)
        text += "\r\n...and " + std::to_string(problems.size() - kShownProblems) + " more.";
    return text;
}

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
    // The folder is on the leftovers list: start-up deletes it without the journal.
    void LeftForNextStart() { settled_ = true; }

private:
    std::string path_;
    bool made_ = false;
    bool settled_ = false;
};

// One install, with the extractor's events.
class AddonInstall final : public cUnzipEvents {
public:
    explicit AddonInstall(const PackageChoices& choices) : choices_(choices) {}
    void Run(const std::string& package, const NewCar& car);

private:
    std::unique_ptr<cUnzip> cUZ;
    bool bPasswordRefused = false;
    const PackageChoices& choices_;
    StoreFolderJournal journal_;  // outlives storeFolder_, which may remove the folder as it goes
    TempPath storeFolder_;        // the store folder made by this run, until the car list names it
    std::string storeFolderName_;

    std::string MakeStoreFolder();
    void RemoveStoreFolder();
    bool ExtractIntoHeldFolder(const HeldFolder& store, const std::string& folderName, const std::string& package);
    bool Extract(const std::string& package);
    void SelectChosenEntries();
    void FailExtraction(const std::string& package);
    void AddToCarList(const NewCar& car, const std::string& folderName);

    void Cancel(const std::string& sMsg, bool& bCancel) override { cUZ_Cancel(sMsg, bCancel); }
    void PasswordRequest(std::string& sPassword, bool& bCancel) override { cUZ_PasswordRequest(sPassword, bCancel); }
    void cUZ_Cancel(const std::string& sMsg, bool& bCancel);
    void cUZ_PasswordRequest(std::string& sPassword, bool& bCancel);
};

void AddonInstall::Run(const std::string& package, const NewCar& car) {
    try {
        ShowProgress(Progress::Step::PreparingExtraction);
        // Held until the car is added: nobody moves the store, or the new
        // folder while the package goes into it, and a link found in their
        // place is refused before anything is written.
        HeldFolder store = HoldCarStore();
        std::string folderName = MakeStoreFolder();
        if (!ExtractIntoHeldFolder(store, folderName, package)) FailExtraction(package);
        ShowProgress(Progress::Step::UpdatingCarList);
        AddToCarList(car, folderName);
    } catch (...) {
        RemoveStoreFolder();  // before the message; the failure that stopped the install is the one told
        TheFront().Hide();
        throw;
    }
}

// A free name from car00000 to car09999, drawn at random. The journal names the
// folder before it is made, so that a kill leaves no folder that nothing names.
std::string AddonInstall::MakeStoreFolder() {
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
    storeFolderName_ = name;
    return name;
}

// What was extracted goes. A folder that cannot go now (a file in it held
// open) is left for the next start instead of the journal, which the next
// change would write over.
void AddonInstall::RemoveStoreFolder() {
    if (storeFolder_.Path().empty()) return;
    storeFolder_.Keep();
    if (DeleteOrLeaveForNextStart({Leftover::Place::Store, storeFolderName_})) journal_.LeftForNextStart();
}

// Released before a failure removes the folder.
bool AddonInstall::ExtractIntoHeldFolder(const HeldFolder& store, const std::string& folderName,
                                         const std::string& package) {
    HeldFolder folder = HoldStoreFolder(store, folderName);
    return Extract(package);
}

// True when the whole package was extracted: Unzip, which returns once the
// extraction has ended, says every entry was, and no password was refused.
bool AddonInstall::Extract(const std::string& package) {
    cUZ = std::make_unique<cUnzip>(this);
    cUZ->SetZipFile(package);
    cUZ->SetUnzipFolder(storeFolder_.Path());
    cUZ->SetOverwriteExisting(true);
    cUZ->SetUseFolderNames(false);
    SelectChosenEntries();
    bPasswordRefused = false;
    bool extracted = cUZ->Unzip() && !bPasswordRefused;
    if (extracted) ShowProgress(Progress::Step::ExtractionComplete);
    // Unzip let no window events through: the windows answer again before the car list changes.
    TheHost().PumpEvents();
    return extracted;
}

// Only the variant the player chose: the selection needs the entry table of a listing.
void AddonInstall::SelectChosenEntries() {
    if (choices_.selected.empty()) return;
    cUZ->Directory();
    for (int32_t index = 1; index <= cUZ->FileCount(); ++index)
        cUZ->SetFileSelected(index, static_cast<size_t>(index) <= choices_.selected.size() &&
                                        choices_.selected[static_cast<size_t>(index - 1)]);
}

// Removes what was extracted, tells so, and throws what the extractor found wrong.
void AddonInstall::FailExtraction(const std::string& package) {
    ShowProgress(Progress::Step::CleaningUp);
    RemoveStoreFolder();
    ShowProgress(Progress::Step::AddingFailed);
    TheFront().Linger();
    TheFront().Hide();
    throw PackageFailure(ExtractionFailure(package, cUZ->Problems()));
}

// The cars of the list on disk, so that a car that another copy of the
// program added since this one loaded stays; the loaded cars when the file
// cannot be understood.
OneBasedTable<CarEntry> CarsOnDisk(const std::string& path, const std::string& text) {
    try {
        return ParseCarList(text, path);
    } catch (const DatabaseError&) {
        return gCars;
    }
}

// Puts the record at the end of the car list in one step, once the car's
// files are on disk, and reloads gCars; when the list cannot be read back, the
// file gets its old content again. Every record is written afresh, each line
// with its CR LF.
void AddonInstall::AddToCarList(const NewCar& car, const std::string& folderName) {
    FlushFolderFiles(storeFolder_.Path());
    std::string carList = gAppDir + kCarListFile;
    bool existed = !NothingAt(carList);
    std::string before = existed ? ReadWholeFile(carList) : std::string();
    OneBasedTable<CarEntry> cars = existed ? CarsOnDisk(carList, before) : gCars;
    cars.Add({car.name, car.author, car.base, folderName});
    ReplaceFileContent(carList, CarListText(cars));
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

void AddonInstall::cUZ_Cancel(const std::string& sMsg, bool&) {
    ShowProgress({Progress::Step::ExtractingFile, std::string(FileNamePart(sMsg))});
}

// The password the player gave; without one, the package is refused.
void AddonInstall::cUZ_PasswordRequest(std::string& sPassword, bool& bCancel) {
    if (!choices_.password.empty()) {
        sPassword = choices_.password;
        return;
    }
    ShowProgress(Progress::Step::PasswordRefused);
    TheFront().Linger();
    bCancel = true;
    bPasswordRefused = true;
}

}  // namespace

void InstallAddon(const std::string& package, const NewCar& car, const PackageChoices& choices) {
    FinishInterruptedWork();
    AddonInstall install(choices);
    install.Run(package, car);
}
