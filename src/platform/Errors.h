#pragma once
// Failures that reach the user: each names what was being done, the file and
// the system's reason; the windows show them (ui/CommandRunner.h).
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

// A failure that names a package, which may lie in any folder: what() is
// UTF-8, where every other failure's text is in the ANSI code page.
class PackageFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// Throws PackageFailure for GetLastError(), worded as SystemError words it;
// `package` is UTF-8.
[[noreturn]] void ThrowLastPackageError(const std::string& action, const std::string& package);
