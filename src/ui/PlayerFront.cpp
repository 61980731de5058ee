/*
 * Puts every progress step, recovery report, question and failure into the player's words, and
 * shows them through the status notice and message boxes. PlayerFront implements Front by sending
 * progress through ProgressText to the status notice and each report or question to a message box.
 * WindowsFront hands out one function-local instance of it. The free helpers build the texts,
 * joining lines with \r\n and paragraphs with a blank line. FailureReason and the two message
 * builders start from an exception's what() text and add the unfinished-change refusal when the
 * exception is UnfinishedWork.
 */
#include "ui/PlayerFront.h"

#include <windows.h>

#include "operations/Recovery.h"
#include "platform/Errors.h"
#include "platform/Host.h"
#include "platform/Unicode.h"
#include "ui/frmStatus.h"

namespace {

// Progress number 3 and count 12 after "Checking car folder " read "Checking car folder 3 of
// 12...".
std::string OfCount(const char* start, const Progress& progress) {
    return start + std::to_string(progress.number) + " of " + std::to_string(progress.count) + "...";
}

// Puts \r\n only between lines, so the text never ends with a line break; an empty list gives an
// empty string.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
    return text;
}

// The shared opening of the unfinished-change report and of the refusal built from it, so both
// word the reason the same way.
std::string UnfinishedText(const std::string& reason) {
    return "Vantrell could not finish the change that was cut short when it last ran:\r\n\r\n" + reason;
}

// Why a change is refused while the one cut short is unfinished.
std::string UnfinishedRefusal(const std::string& reason) {
    return UnfinishedText(reason) + "\r\n\r\nNo change can be made until it is finished.";
}

std::string DriveList(const std::vector<std::string>& roots) {
    if (roots.empty()) return "any drive";
    std::string list = roots.size() == 1 ? "drive " : "drives ";
    for (std::size_t k = 0; k < roots.size(); ++k)
        list += (k == 0 ? "" : k + 1 == roots.size() ? " and " : ", ") + roots[k];
    return list;
}

// For reports that only need acknowledging: passes no owner window, uses the program's name as the
// caption, and ignores the answer.
void Tell(const std::string& text, UINT icon) { Ask(nullptr, text, "Vantrell", MB_OK | icon); }

// Progress calls go to the status notice, and questions and reports go to boxes; the class keeps
// no state of its own.
class PlayerFront final : public Front {
public:
    void Show(const Progress& progress) override { ShowStatus(ProgressText(progress)); }
    void Linger() override { PauseOneSecond(); }
    void Hide() override { HideStatus(); }
    void HideWhenIdle() override { HideStatusWhenIdle(); }

    // Once the main window is up it owns the prompt, so no click can bury it.
    bool AskForCd(const std::string& installationDrive) override {
        return Ask(NoticeOwner(),
                   "The NFS Hot Pursuit 2 CD is not in your CD Drive (" + installationDrive +
                       ").\r\n\r\nPlease insert it now and click on OK to continue or Cancel to exit.",
                   "Insert NFS HP2 CD", MB_OKCANCEL | MB_ICONINFORMATION) == IDOK;
    }

    void TellRecovered(const std::vector<RecoveryNotice>& done) override {
        std::vector<std::string> lines;
        for (const RecoveryNotice& notice : done) lines.push_back(RecoveryNoticeText(notice));
        Tell(Lines(lines), MB_ICONINFORMATION);
    }

    // Each failure becomes its own paragraph between the heading and the closing promise.
    void TellLeftForNextStart(const std::vector<std::string>& failures) override {
        std::string text = "Vantrell could not delete a folder it no longer needs:";
        for (const std::string& failure : failures) text += "\r\n\r\n" + failure;
        Tell(text + "\r\n\r\nIt tries again when it next starts.", MB_ICONEXCLAMATION);
    }

    void TellUnfinished(const std::string& reason) override {
        Tell(UnfinishedText(reason) +
                 "\r\n\r\nVantrell tries again before the next change and when it next starts. Until then it "
                 "makes no change to the game or the car store.",
             MB_ICONEXCLAMATION);
    }

    // Only a Yes answer returns true; any other answer leaves the game's car folders unused.
    bool TakeGameFolders(const std::vector<std::string>& searchedDrives, const std::string& gameCarsFolder) override {
        std::string text = "The NFS Hot Pursuit 2 CD was not found in " + DriveList(searchedDrives) +
                           ".\r\n\r\nVantrell can take the stock cars from the game's own car folders in \"" +
                           gameCarsFolder +
                           "\" instead, and keep a copy of them for later. Do this only if those folders are as the "
                           "game installed them, not changed by hand.\r\n\r\nTake the stock cars from the game's car "
                           "folders?";
        return Ask(nullptr, text, "No Game CD", MB_YESNO | MB_ICONQUESTION) == IDYES;
    }

    void TellKeptCopyFailed(const std::string& reason) override {
        Tell("Vantrell could not keep a copy of the stock cars:\r\n\r\n" + reason +
                 "\r\n\r\nIt tries again when it next starts, and before a change that needs the copy.",
             MB_ICONEXCLAMATION);
    }
};

}  // namespace

// A function-local static, so every caller gets the same front, built on first use.
Front& WindowsFront() {
    static PlayerFront front;
    return front;
}

std::string ProgressText(const Progress& progress) {
    using Step = Progress::Step;
    switch (progress.step) {
        case Step::CheckingForCd: return "Checking for NFS HP2 CD...";
        case Step::UsingCdDrive: return "Using the NFS HP2 CD in drive " + progress.name + ".";
        case Step::GeneratingCarData: return "Generating data for cars...";
        case Step::KeepingStockCar: return OfCount("Keeping a copy of stock car ", progress);
        case Step::CheckingCarFolder: return OfCount("Checking car folder ", progress);
        case Step::NoChanges: return "There were no changes to be made.";
        case Step::ApplyingChanges: return "Applying changes...";
        case Step::DeletingOldCarFiles: return "Deleting old car files...";
        case Step::CopyingFile: return "Copying file " + progress.name + " for '" + progress.placeholder + "'...";
        case Step::ChangesApplied: return "Changes applied successfully.";
        case Step::PreparingExtraction: return "Preparing to extract files...";
        case Step::ExtractingFile: return "Extracting file: " + progress.name + "...";
        case Step::ExtractionComplete: return "Extraction complete.";
        case Step::UpdatingCarList: return "Updating cars information...";
        case Step::CleaningUp: return "Cleaning up...";
        case Step::AddingFailed: return "Car adding failed.";
        case Step::PasswordRefused: return "Error: One or more files are password protected!";
    }
    // Reached only for a step value that no case names; the notice is then empty.
    return {};
}

std::string RecoveryNoticeText(const RecoveryNotice& notice) {
    using What = RecoveryNotice::What;
    // The parenthesised std::string makes the sum a string concatenation. For example, Restored
    // with folder "Car1" gives "Restored the car folder 'Car1' after an interrupted apply."
    auto afterApply = [&](const char* what) { return what + (" '" + notice.folder + "' after an interrupted apply."); };
    switch (notice.what) {
        case What::Rebuilt: return afterApply("Rebuilt the car folder");
        case What::Finished: return afterApply("Finished the car folder");
        case What::Restored: return afterApply("Restored the car folder");
        case What::KeptOld: return afterApply("Kept the old car in the car folder");
        case What::CopiesRemoved: return afterApply("Removed the leftover copies of the folder");
        case What::StoreFolderRemoved:
            return "Removed the store folder '" + notice.folder + "' of a car whose adding was interrupted.";
        case What::DatabaseFinished: return "Finished saving the car database after an interrupted change.";
    }
    // As in ProgressText, a value that no case names gives an empty line.
    return {};
}

// Only an UnfinishedWork failure gets the unfinished-change wording and the refusal sentence; any
// other failure gives its what() text unchanged.
std::string FailureReason(const std::exception& failure) {
    if (dynamic_cast<const UnfinishedWork*>(&failure)) return UnfinishedRefusal(failure.what());
    return failure.what();
}

// Two paragraphs separated by a blank line: what was being done, then why it failed.
std::string FailureMessage(const std::string& doing, const std::exception& failure) {
    return doing + "\r\n\r\n" + FailureReason(failure);
}

// A failure that names a package says why in UTF-8 already.
std::string Utf8FailureMessage(const std::string& doing, const std::exception& failure) {
    // Every other reason, including the unfinished-change wording, is treated as ANSI and
    // converted.
    bool utf8 = dynamic_cast<const PackageFailure*>(&failure) != nullptr;
    std::string reason = FailureReason(failure);
    return doing + "\r\n\r\n" + (utf8 ? reason : Utf8FromAnsi(reason));
}
