#pragma once
// A front for the tests of the changes and of start-up: while it lives it is
// the program's front (operations/Front.h). It records every progress step
// shown and every question and report with its typed values, and answers the
// questions from a script. No window or box is involved: the windows' front
// and its wording have tests of their own (tests/ui).
#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "operations/Front.h"
#include "support/FakeHost.h"

struct CdQuestion {
    std::string installationDrive;
    bool operator==(const CdQuestion&) const = default;
};
struct GameFoldersQuestion {
    std::vector<std::string> searchedDrives;
    std::string gameCarsFolder;
    bool operator==(const GameFoldersQuestion&) const = default;
};
struct RecoveredReport {
    std::vector<RecoveryNotice> done;
    bool operator==(const RecoveredReport&) const = default;
};
struct LeftForNextStartReport {
    std::vector<std::string> failures;
    bool operator==(const LeftForNextStartReport&) const = default;
};
struct UnfinishedReport {
    std::string reason;
    bool operator==(const UnfinishedReport&) const = default;
};
struct KeptCopyFailedReport {
    std::string reason;
    bool operator==(const KeptCopyFailedReport&) const = default;
};
// One question or report, with the values the front was given.
using FrontMessage = std::variant<CdQuestion, GameFoldersQuestion, RecoveredReport, LeftForNextStartReport,
                                  UnfinishedReport, KeptCopyFailedReport>;

// One line that says what a message was about, for a test's output.
std::string Described(const FrontMessage& message);

class ScriptedFront final : public Front {
public:
    ScriptedFront();
    // Also records, each time `host` lets window events through, the step
    // that is up then: what a player had time to read.
    explicit ScriptedFront(FakeHost& host);
    ~ScriptedFront() override;
    ScriptedFront(const ScriptedFront&) = delete;
    ScriptedFront& operator=(const ScriptedFront&) = delete;

    // Answers to the questions, in order; when none is left, a question is answered no.
    std::deque<bool> answers;
    // Runs when a message comes (after it was recorded), e.g. to put in the CD
    // that a question asks for.
    std::function<void(const FrontMessage&)> onMessage;

    std::vector<FrontMessage> messages;
    // Every step shown, in order.
    std::vector<Progress> shown;
    // The step that was up at each Linger.
    std::vector<Progress> lingered;
    // With a host: the step up whenever events ran, once per change.
    std::vector<Progress> readable;
    // The step up now; none once hidden (when idle too: events would hide it).
    std::optional<Progress> showing;

    // The steps shown, without their values.
    std::vector<Progress::Step> ShownSteps() const;
    // Records the step up now as readable; FakeHost's onPump calls it.
    void EventsRan();

    void Show(const Progress& progress) override;
    void Linger() override;
    void Hide() override;
    void HideWhenIdle() override;
    bool AskForCd(const std::string& installationDrive) override;
    void TellRecovered(const std::vector<RecoveryNotice>& done) override;
    void TellLeftForNextStart(const std::vector<std::string>& failures) override;
    void TellUnfinished(const std::string& reason) override;
    bool TakeGameFolders(const std::vector<std::string>& searchedDrives, const std::string& gameCarsFolder) override;
    void TellKeptCopyFailed(const std::string& reason) override;

private:
    void Record(const FrontMessage& message);
    bool Answer(const FrontMessage& question);
    Front* previous_;
    FakeHost* host_ = nullptr;
};

// Readable test output for the values above.
void PrintTo(const Progress& progress, std::ostream* out);
void PrintTo(const RecoveryNotice& notice, std::ostream* out);
template <class Message>
    requires std::is_constructible_v<FrontMessage, Message>
void PrintTo(const Message& message, std::ostream* out) {
    *out << Described(message);
}
