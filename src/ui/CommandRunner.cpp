#include "ui/CommandRunner.h"

#include <utility>

#include "platform/Host.h"
#include "ui/Notices.h"
#include "ui/PlayerFront.h"

void ReportFailure(HWND owner, const std::string& doing, const std::exception& failure) {
    Ask(owner, FailureMessage(doing, failure), "Error", MB_OK | MB_ICONEXCLAMATION);
}

CommandRunner::CommandRunner(HWND window, std::function<void(bool)> enableCommands, std::function<void()> afterEach)
    : window_(window), enableCommands_(std::move(enableCommands)), afterEach_(std::move(afterEach)) {}

void CommandRunner::Run(const std::string& failureText, const std::function<void()>& command) {
    if (busy_) return;
    busy_ = true;
    enableCommands_(false);
    try {
        command();
    } catch (const std::exception& failure) {
        HideStatus();
        ReportFailure(window_, failureText, failure);
    }
    enableCommands_(true);
    busy_ = false;
    afterEach_();
}
