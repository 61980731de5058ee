/*
 * Runs commands through one catch point: FailureOf runs a step and, on a std::exception, hides the
 * status notice and returns the failure worded. RunCommandOver shows that wording in one error
 * box, and CommandRunner adds a busy flag so that only one command runs at a time while the
 * window's commands are turned off.
 */
#include "ui/CommandRunner.h"

#include <utility>

#include "platform/Host.h"
#include "ui/Notices.h"
#include "ui/PlayerFront.h"

std::optional<std::string> FailureOf(const std::function<void()>& step, const FailureWording& word) {
    try {
        step();
    } catch (const std::exception& failure) {
        HideStatus();
        return word(failure);
    }
    return std::nullopt;
}

void ShowFailure(HWND owner, const std::string& message) {
    Ask(owner, message, "Error", MB_OK | MB_ICONEXCLAMATION);
}

void RunCommandOver(HWND owner, const std::function<std::string()>& doing, const std::function<void()>& command) {
    std::optional<std::string> failure =
        FailureOf(command, [&](const std::exception& failure) { return FailureMessage(doing(), failure); });
    if (failure) ShowFailure(owner, *failure);
}

CommandRunner::CommandRunner(HWND window, std::function<void(bool)> enableCommands, std::function<void()> afterEach)
    : window_(window), enableCommands_(std::move(enableCommands)), afterEach_(std::move(afterEach)) {}

void CommandRunner::Run(const std::string& failureText, const std::function<void()>& command) {
    // A second command asked for while one runs is dropped without a word, and afterEach_ does not
    // run for it.
    if (busy_) return;
    busy_ = true;
    enableCommands_(false);
    // A std::exception ends inside RunCommandOver, so the commands are turned on again and busy_
    // cleared after a failure as well.
    RunCommandOver(window_, [&] { return failureText; }, command);
    enableCommands_(true);
    busy_ = false;
    afterEach_();
}
