#include "ui/AddCar.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "archive/PackageInfo.h"
#include "archive/cUnzip.h"
#include "database/CarDatabase.h"
#include "database/DatabaseFormat.h"
#include "game/StockCars.h"
#include "operations/AddonInstall.h"
#include "operations/PackageChoices.h"
#include "platform/Errors.h"
#include "platform/FileOps.h"
#include "platform/Host.h"
#include "platform/ScopedHandles.h"
#include "platform/Unicode.h"
#include "ui/CommandRunner.h"
#include "ui/Notices.h"
#include "ui/PlayerFront.h"
#include "ui/frmAddInfo.h"
#include "ui/frmPassword.h"
#include "ui/frmVariants.h"
#include "ui/mCommonDialog.h"

namespace {

constexpr char kFilter[] =
    "All Supported Files|*.zip;*.vtz;*.rar;*.7z|Vantrell Addon Cars (*.vtz)|*.vtz|ZIP Files (*.zip)|*.zip|"
    "RAR and 7-Zip Files (*.rar;*.7z)|*.rar;*.7z|All Files (*.*)|*.*";
constexpr char kNoInfoQuestion[] =
    " does not have the required information to add a car. This file might not contain a NFS "
    "HP2 car. If you choose to use this file, you will need to enter some information about the car. Do you want to "
    "continue?";
constexpr char kRepack[] =
    "Repack it as an ordinary ZIP archive (with a password, if it needs one) and add it again.";
constexpr size_t kShownRefusals = 10;
constexpr char kNoCarBase[] =
    " because there is no car base to choose from: none of the placeholders is a stock NFS HP2 car.";

// Several packages may come at once (dropped, or named on the command line):
// every message names the one it is about. Package paths and the messages
// that name them are UTF-8: a package may lie in any folder.
std::string Quoted(const std::string& package) { return "\"" + package + "\""; }

// Beyond this many a box would outgrow the screen: the rest are counted.
constexpr std::size_t kMostRefusalsNamed = 10;

// The refusals of one run of the command, in the order they came.
using Refusals = std::vector<std::string>;

void ShowRefusals(HWND owner, const Refusals& refusals) {
    if (refusals.empty()) return;
    std::string text;
    for (std::size_t i = 0; i < refusals.size() && i < kMostRefusalsNamed; ++i)
        text += (i ? "\r\n\r\n" : "") + refusals[i];
    if (refusals.size() > kMostRefusalsNamed)
        text += "\r\n\r\n" + std::to_string(refusals.size() - kMostRefusalsNamed) + " more were refused as well.";
    AskUtf8(owner, text, "Error", MB_OK | MB_ICONEXCLAMATION);
}

// Why `package` cannot be a car package at all; empty when it is a file.
std::string WhyNotAPackage(const std::string& package) {
    DWORD attributes = GetFileAttributesW(SystemPath(package).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME)
            return Quoted(package) + " was not found.";
        return "Could not read " + Quoted(package) + ":\r\n" + Utf8FromAnsi(SystemReason(error));
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Quoted(package) + " is a folder, not a car package.";
    return {};
}

// The full path of the package the user picks, or empty when the dialog is cancelled.
std::string ChoosePackage(HWND owner) {
    std::string fileName, fileTitle, filter = kFilter;
    bool readOnly = true;
    long filterIndex = 1, flags = 0;
    ShowOpenDialog(fileName, fileTitle, true, false, readOnly, true, filter, filterIndex, "", "Add Car", "zip",
                   owner, flags);
    return fileName;
}

// Keeps the package as it is while the command reads it twice, for its info
// block and for its files: others may read it, but not change, move or delete it.
ScopedFile HoldPackage(const std::string& package) {
    ScopedFile held(CreateFileW(SystemPath(package).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!held.IsValid()) ThrowLastPackageError("Could not open", package);
    return held;
}

// The extractor's "skipping: NAME  WHY" as "NAME: WHY"; any other line as it is.
std::string EntryRefusal(const std::string& problem) {
    constexpr std::string_view kSkipping = "skipping: ";
    size_t gap = problem.find("  ", kSkipping.size());
    if (!problem.starts_with(kSkipping) || gap == std::string::npos) return problem;
    return problem.substr(kSkipping.size(), gap - kSkipping.size()) + ": " + problem.substr(gap + 2);
}

// What keeps Add Car from unpacking the package, found by its listing before
// any question: an archive that cannot be read, and entries with a method or
// an encryption that cannot be unpacked or a kind that is not written. Empty
// when nothing does.
std::vector<std::string> UnpackRefusals(const cUnzip& listing) {
    std::vector<std::string> refusals;
    for (const std::string& problem : listing.Problems()) refusals.push_back(EntryRefusal(problem));
    return refusals;
}

// One box for every entry that stands in the way, and what to do about it.
std::string UnpackRefusalText(const std::string& package, const std::vector<std::string>& refusals) {
    std::string text = "The car in " + Quoted(package) + " can't be added, as Vantrell can't unpack it:";
    for (size_t i = 0; i < refusals.size() && i < kShownRefusals; ++i)
        text += "\r\n" + Utf8FromAnsiQuoting(refusals[i], package);
    if (refusals.size() > kShownRefusals)
        text += "\r\n...and " + std::to_string(refusals.size() - kShownRefusals) + " more.";
    return text + "\r\n\r\n" + kRepack;
}

// The password of a package with encrypted files, tried on one of them before
// anything is written. False when the player cancels or it does not open the files.
bool GetPassword(HWND owner, const std::string& package, const std::vector<ListedFile>& files,
                 std::string& password, Refusals& refusals) {
    if (!NeedsPassword(files)) return true;
    if (!AskPackagePassword(owner, package, password)) return false;
    std::vector<std::string> problems;
    switch (TryPackagePassword(package, files, password, problems)) {
        case PasswordTrial::Right: return true;
        case PasswordTrial::Wrong:
            refusals.push_back("The password for " + Quoted(package) + " is wrong; the car was not added.");
            return false;
        case PasswordTrial::Failed: break;
    }
    std::string text = "The car in " + Quoted(package) + " can't be added, as the password did not unpack it:";
    for (size_t i = 0; i < problems.size() && i < kShownRefusals; ++i) text += "\r\n" + EntryRefusal(problems[i]);
    refusals.push_back(text);
    return false;
}

// For a package whose folders hold variants of the same files, the entries of
// the folder the player picks; every entry of any other package. False on Cancel.
bool GetVariant(HWND owner, const std::string& package, const std::vector<ListedFile>& files,
                std::vector<bool>& selected) {
    std::vector<std::string> folders = VariantFolders(files);
    size_t chosen = 0;
    if (folders.empty()) return true;
    if (!ChooseVariant(owner, package, folders, chosen)) return false;
    selected = VariantSelection(files, folders[chosen]);
    return true;
}

// Lists the package into `listing`; false when it holds what Add Car can't unpack.
bool ListUnpackable(const std::string& package, cUnzip& listing, Refusals& refusals) {
    listing.SetZipFile(package);
    listing.Directory();
    std::vector<std::string> unpackable = UnpackRefusals(listing);
    if (!unpackable.empty()) refusals.push_back(UnpackRefusalText(package, unpackable));
    return unpackable.empty();
}

// The questions about the package itself, before those about the car.
bool GetPackageChoices(HWND owner, const std::string& package, const cUnzip& listing, PackageChoices& choices,
                       Refusals& refusals) {
    std::vector<ListedFile> files = ListedFiles(listing);
    return GetPassword(owner, package, files, choices.password, refusals) &&
           GetVariant(owner, package, files, choices.selected);
}

// The values of the info block, or those the user types in the car information
// dialog after agreeing to go on without one. False when the user declines.
bool AnyStockPlaceholder() {
    for (int index = 1; index <= gPlaceholders.Count(); ++index)
        if (IsStockCar(gPlaceholders(index).Folder)) return true;
    return false;
}

bool GetCarInformation(HWND owner, const std::string& package, const PackageInfo& info, NewCar& car,
                       Refusals& refusals) {
    if (info.outcome == PackageOutcome::Info) {
        car = NewCar{info.carName, info.author, info.base};
        return true;
    }
    if (AskUtf8(owner, "The file " + Quoted(package) + kNoInfoQuestion, "Add Car", MB_YESNO | MB_ICONINFORMATION) !=
        IDYES)
        return false;
    // The dialog's list offers only stock placeholders: with none, there is nothing to pick.
    if (!AnyStockPlaceholder()) {
        refusals.push_back("You can't add the add-on/car in " + Quoted(package) + kNoCarBase);
        return false;
    }
    CarInformation typed;
    if (!ShowAddInfo(owner, typed)) return false;
    bool known = typed.placeholder >= 1 && typed.placeholder <= gPlaceholders.Count();
    car = NewCar{typed.carName, typed.author, known ? gPlaceholders(typed.placeholder).Folder : std::string()};
    return true;
}

// The package's info, the questions, then the install; false when it stops short.
bool InstallPackage(HWND mainWindow, const std::string& package, Refusals& refusals) {
    ScopedFile held = HoldPackage(package);
    PackageInfo info = ReadPackageInfo(package);
    if (info.outcome == PackageOutcome::Corrupt) {
        refusals.push_back("The file " + Quoted(package) + " is corrupt or damaged!");
        return false;
    }
    NewCar car;
    PackageChoices choices;
    cUnzip listing;
    if (!ListUnpackable(package, listing, refusals) ||
        !GetPackageChoices(mainWindow, package, listing, choices, refusals) ||
        !GetCarInformation(mainWindow, package, info, car, refusals))
        return false;
    for (auto [what, text] : {std::pair{"name", &car.name}, std::pair{"author", &car.author}})
        if (std::string refusal = CarTextRefusal(what, *text); !refusal.empty()) {
            refusals.push_back("You can't add the car in " + Quoted(package) + ": " + Utf8FromAnsi(refusal) + ".");
            return false;
        }
    if (PlaceholderIndex(car.base) == 0) {
        refusals.push_back("You can't add the add-on/car in " + Quoted(package) +
                           " because you do not have the car base for " + Utf8FromAnsi(car.base));
        return false;
    }
    InstallAddon(package, car, choices);
    return true;
}

// One run of the command for one package: its failure is a refusal like the
// others, all of them in one box at the end.
bool RunAddCar(HWND mainWindow, const std::string& package, Refusals& refusals) {
    bool added = false;
    std::optional<std::string> failure =
        FailureOf([&] { added = InstallPackage(mainWindow, package, refusals); }, [&](const std::exception& failure) {
            return Utf8FailureMessage("The car in " + Quoted(package) + " could not be added.", failure);
        });
    if (failure) refusals.push_back(*failure);
    if (!added) return false;
    ShowStatus("Car added successfully.");
    PauseOneSecond();
    HideStatus();
    return true;
}

}  // namespace

bool AddCar(HWND mainWindow) {
    std::string package = ChoosePackage(mainWindow);
    return !package.empty() && AddPackages(mainWindow, {package}, {});
}

// A folder or a path that names nothing is refused before anything is copied.
bool AddPackages(HWND mainWindow, const std::vector<std::string>& packages, Refusals refusals) {
    bool added = false;
    for (const std::string& package : packages) {
        std::string refusal = WhyNotAPackage(package);
        if (refusal.empty())
            added = RunAddCar(mainWindow, package, refusals) || added;
        else
            refusals.push_back(refusal);
    }
    ShowRefusals(mainWindow, refusals);
    return added;
}
