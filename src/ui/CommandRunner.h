#pragma once
// The commands run one at a time, and this is where a command's failure
// ends: the status notice goes and the failure is worded, for one box that
// says what was being done and why it failed, or for a line among others.
// Nothing below the windows shows a failure.
#include <windows.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

// How a failure reads to the player (ui/PlayerFront.h words them all).
using FailureWording = std::function<std::string(const std::exception&)>;

// Runs `step`, the one place where a failure is caught: a failure hides the
// status notice and comes back as `word` has it; nothing when the step ran through.
[[nodiscard]] std::optional<std::string> FailureOf(const std::function<void()>& step, const FailureWording& word);

// One box titled "Error" that says what went wrong.
void ShowFailure(HWND owner, const std::string& message);

// Runs a command of a window (a dialog's button too), whose failure ends in
// one box over `owner`: `doing()`, then why. `doing` is asked once the
// command failed, so that it can tell what the failure left.
void RunCommandOver(HWND owner, const std::function<std::string()>& doing, const std::function<void()>& command);

class CommandRunner {
public:
    // `enableCommands` turns the window's commands off while one runs, and
    // on again (keeping the focus); `afterEach` runs when a command has
    // ended, however it ended.
    CommandRunner() = default;
    CommandRunner(HWND window, std::function<void(bool enabled)> enableCommands, std::function<void()> afterEach);

    bool Busy() const { return busy_; }
    // Runs `command` unless one runs already. While it lets window events
    // through, the controls start nothing; a failure ends it with
    // `failureText` and the reason.
    void Run(const std::string& failureText, const std::function<void()>& command);

private:
    HWND window_ = nullptr;
    std::function<void(bool)> enableCommands_;
    std::function<void()> afterEach_;
    bool busy_ = false;
};
