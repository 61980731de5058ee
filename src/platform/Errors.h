#pragma once
// Failures that reach the user: each names what was being done, the file and
// the system's reason, and is shown in one place (ReportFailure).
#include <windows.h>
#include <stdexcept>
#include <string>

// The system's text for an error code, without the trailing line break.
std::string SystemReason(DWORD code);

class SystemError : public std::runtime_error {
public:
    // what(): action, the quoted path, then the system's reason on its own line.
    SystemError(const std::string& action, const std::string& path, DWORD code);
    DWORD Code() const { return code_; }

private:
    DWORD code_;
};

// Throws SystemError for GetLastError().
[[noreturn]] void ThrowLastError(const std::string& action, const std::string& path);

// Ends a command that failed: one message box titled "Error" that says what was
// being done and why it failed (FailureText).
void ReportFailure(HWND owner, const std::string& doing, const std::exception& failure);
std::string FailureText(const std::string& doing, const std::exception& failure);
