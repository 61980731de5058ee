/*
 * Stands in as the program's front for tests: construction installs it and remembers the previous
 * front, and destruction puts that one back, so nested instances must end in reverse order.
 * Progress calls update shown, lingered and showing; with a FakeHost, each pump copies the step
 * then showing into readable. Questions and reports become FrontMessage values in messages, and
 * questions take their answer from the front of answers.
 */
#include "support/ScriptedFront.h"

#include "ui/PlayerFront.h"

namespace {

// Puts "; " only between items: {"C:", "D:"} gives "C:; D:", and an empty list gives an empty
// string.
std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : "; ") + item;
    return text;
}

// One overload per FrontMessage alternative; std::visit needs them all, so a new message type
// needs one here.
struct Describe {
    std::string operator()(const CdQuestion& q) const { return "asked for the CD (" + q.installationDrive + ")"; }
    std::string operator()(const GameFoldersQuestion& q) const {
        return "asked to take the game's car folders in " + q.gameCarsFolder + " (searched: " +
               Joined(q.searchedDrives) + ")";
    }
    std::string operator()(const RecoveredReport& r) const {
        std::vector<std::string> lines;
        for (const RecoveryNotice& notice : r.done) lines.push_back(RecoveryNoticeText(notice));
        return "told what was recovered: " + Joined(lines);
    }
    std::string operator()(const LeftForNextStartReport& r) const {
        return "told what is left for the next start: " + Joined(r.failures);
    }
    std::string operator()(const UnfinishedReport& r) const { return "told the change is unfinished: " + r.reason; }
    std::string operator()(const KeptCopyFailedReport& r) const {
        return "told no copy of the stock cars was kept: " + r.reason;
    }
};

}  // namespace

std::string Described(const FrontMessage& message) { return std::visit(Describe{}, message); }

ScriptedFront::ScriptedFront() : previous_(&TheFront()) { InstallFront(this); }

ScriptedFront::ScriptedFront(FakeHost& host) : ScriptedFront() {
    host_ = &host;
    // The destructor clears onPump again, so the host never calls into a front that is gone.
    host.onPump = [this] { EventsRan(); };
}

ScriptedFront::~ScriptedFront() {
    if (host_) host_->onPump = nullptr;
    InstallFront(previous_);
}

std::vector<Progress::Step> ScriptedFront::ShownSteps() const {
    std::vector<Progress::Step> steps;
    for (const Progress& progress : shown) steps.push_back(progress.step);
    return steps;
}

void ScriptedFront::EventsRan() {
    // A step that stays up across several pumps is added once, since it equals the last readable
    // entry.
    if (showing && (readable.empty() || readable.back() != *showing)) readable.push_back(*showing);
}

void ScriptedFront::Show(const Progress& progress) {
    shown.push_back(progress);
    showing = progress;
}

void ScriptedFront::Linger() {
    if (showing) lingered.push_back(*showing);
}

void ScriptedFront::Hide() { showing.reset(); }

void ScriptedFront::HideWhenIdle() { showing.reset(); }

bool ScriptedFront::AskForCd(const std::string& installationDrive) {
    return Answer(CdQuestion{installationDrive});
}

void ScriptedFront::TellRecovered(const std::vector<RecoveryNotice>& done) { Record(RecoveredReport{done}); }

void ScriptedFront::TellLeftForNextStart(const std::vector<std::string>& failures) {
    Record(LeftForNextStartReport{failures});
}

void ScriptedFront::TellUnfinished(const std::string& reason) { Record(UnfinishedReport{reason}); }

bool ScriptedFront::TakeGameFolders(const std::vector<std::string>& searchedDrives,
                                    const std::string& gameCarsFolder) {
    return Answer(GameFoldersQuestion{searchedDrives, gameCarsFolder});
}

void ScriptedFront::TellKeptCopyFailed(const std::string& reason) { Record(KeptCopyFailedReport{reason}); }

void ScriptedFront::Record(const FrontMessage& message) {
    messages.push_back(message);
    if (onMessage) onMessage(message);
}

// The message is recorded, and onMessage run, before the answer is taken, so a handler can set up
// what the question asks for; an empty script answers false.
bool ScriptedFront::Answer(const FrontMessage& question) {
    Record(question);
    if (answers.empty()) return false;
    bool answer = answers.front();
    answers.pop_front();
    return answer;
}

void PrintTo(const Progress& progress, std::ostream* out) { *out << '"' << ProgressText(progress) << '"'; }

void PrintTo(const RecoveryNotice& notice, std::ostream* out) { *out << '"' << RecoveryNoticeText(notice) << '"'; }
