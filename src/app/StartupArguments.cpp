#include "app/StartupArguments.h"

#include <windows.h>

#include "app/CommandLine.h"

namespace {

// The word in the ANSI code page; false when a character has no exact
// counterpart there (best-fit would turn a fullwidth quote into a real one).
bool ToAnsi(const std::wstring& word, std::string& ansi) {
    ansi.clear();
    if (word.empty()) return true;
    // A UTF-8 code page holds every character and takes neither the flag nor the question.
    bool utf8 = GetACP() == CP_UTF8;
    DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    int size = static_cast<int>(word.size());
    int length = WideCharToMultiByte(CP_ACP, flags, word.c_str(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return false;
    ansi.resize(length);
    BOOL usedDefault = FALSE;
    length = WideCharToMultiByte(CP_ACP, flags, word.c_str(), size, ansi.data(), length, nullptr,
                                 utf8 ? nullptr : &usedDefault);
    return length > 0 && !usedDefault;
}

// One word as the command line splitter reads it back: quoted, a quote inside
// escaped, and the backslashes before any quote doubled.
std::string Quoted(const std::string& word) {
    std::string text = "\"";
    std::size_t backslashes = 0;
    for (char c : word) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        text.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        text += c;
        backslashes = 0;
    }
    return text + std::string(2 * backslashes, '\\') + "\"";
}

std::wstring FromAnsi(const std::string& text) {
    if (text.empty()) return {};
    int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(length > 0 ? length : 0, L'\0');
    if (length > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

}  // namespace

StartupArguments ReadStartupArguments(const std::wstring& commandLine) {
    StartupArguments arguments;
    for (const std::wstring& word : ArgumentWordsOf(commandLine)) {
        if (word == L"-config") {
            arguments.config = true;
            continue;
        }
        std::string path;
        if (ToAnsi(word, path))
            arguments.packages.push_back(path);
        else
            arguments.refusals.push_back("The package \"" + path +
                                         "\" was not added: its name holds characters that Windows' code page for "
                                         "programs like Vantrell cannot hold (shown as \"?\"). Please rename the "
                                         "file with plain letters and add it again.");
    }
    return arguments;
}

StartupArguments ReadStartupArguments(const std::string& arguments) {
    return ReadStartupArguments(L"vantrell.exe " + FromAnsi(arguments));
}

std::string ArgumentText(const StartupArguments& arguments) {
    std::string text = arguments.config ? "-config" : "";
    for (const std::string& package : arguments.packages) text += (text.empty() ? "" : " ") + Quoted(package);
    return text;
}
