/*
 * Turns a command line into StartupArguments and back. ReadStartupArguments splits the text with
 * ArgumentWordsOf, marks a bare -config, and keeps every other word as a UTF-8 package path, or as
 * a refusal message when Utf8FromWide fails for it. ArgumentText writes the switch and the quoted
 * paths out again so that reading that text gives the same switch and packages.
 */
#include "app/StartupArguments.h"

#include <windows.h>

#include "app/CommandLine.h"
#include "platform/Unicode.h"

namespace {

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
        // Backslashes are counted rather than copied until the next character shows what they
        // stand before. Before a quote each is doubled and one more escapes the quote, so one
        // backslash and a quote become three backslashes and the quote; before anything else they
        // stay as typed.
        text.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        text += c;
        backslashes = 0;
    }
    return text + std::string(2 * backslashes, '\\') + "\"";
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
        if (Utf8FromWide(word, path))
            arguments.packages.push_back(path);
        else
            arguments.refusals.push_back("The package \"" + Utf8ForShowing(word) +
                                         "\" was not added: its path holds a broken character (half of a UTF-16 "
                                         "surrogate pair, shown as \"\xEF\xBF\xBD\"), which no program can "
                                         "name a file by. Please rename the file or its folder and add it again.");
    }
    return arguments;
}

StartupArguments ReadStartupArguments(const std::string& arguments) {
    // A program name is put in front so the text has the shape of GetCommandLineW's, which the
    // wide overload reads.
    return ReadStartupArguments(L"vantrell.exe " + WideFromUtf8(arguments));
}

std::string ArgumentText(const StartupArguments& arguments) {
    std::string text = arguments.config ? "-config" : "";
    for (const std::string& package : arguments.packages) text += (text.empty() ? "" : " ") + Quoted(package);
    return text;
}
