#pragma once
// The main window's commands run one at a time, and this is where a
// command's failure ends: the status notice goes and one box says what was
// being done and why it failed. Nothing below the windows shows a failure.
#include <windows.h>

#include <functional>
#include <stdexcept>
#include <string>

// One box titled "Error" that says what was being done and why it failed.
void ReportFailure(HWND owner, const std::string& doing, const std::exception& failure);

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
