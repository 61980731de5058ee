/*
 * Turns Windows error codes into the text of failures: SystemReason gets the system's message, and
 * the throwing helpers put the action and the quoted path before it.
 */
#include "platform/Errors.h"

#include "platform/Unicode.h"

std::string SystemReason(DWORD code) {
    char* buffer = nullptr;
    DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    // A code with no system text still gets a line; code 12345 gives "System error 12345.".
    std::string text = length ? std::string(buffer, length) : "System error " + std::to_string(code) + ".";
    if (buffer) LocalFree(buffer);
    // The system's message ends in a line break, which would leave what() ending in a blank line.
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

SystemError::SystemError(const std::string& action, const std::string& path, DWORD code)
    : std::runtime_error(action + " \"" + path + "\":\r\n" + SystemReason(code)), code_(code) {}

void ThrowLastError(const std::string& action, const std::string& path) {
    throw SystemError(action, path, GetLastError());
}

void ThrowLastPackageError(const std::string& action, const std::string& package) {
    throw PackageFailure(action + " \"" + package + "\":\r\n" + Utf8FromAnsi(SystemReason(GetLastError())));
}
