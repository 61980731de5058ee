/*
 * Splits a command line into argument words. ArgumentsStart skips the program's name and the
 * blanks after it. ArgumentWordsOf then walks the rest one character at a time, keeping the word
 * so far and whether it is inside quotes, and pushes a word at each blank outside quotes.
 */
#include "app/CommandLine.h"

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// Where the arguments begin: after the program's name and the blanks that follow it.
std::size_t ArgumentsStart(std::wstring_view commandLine) {
    std::size_t position = 0;
    // A quoted name ends just after its closing quote, so in "C:\a b\v.exe" x the arguments begin
    // at x. With no closing quote the whole line is the name and there are no words.
    if (!commandLine.empty() && commandLine[0] == L'"') {
        std::size_t closing = commandLine.find(L'"', 1);
        position = closing == std::wstring_view::npos ? commandLine.size() : closing + 1;
    } else {
        while (position < commandLine.size() && !IsBlank(commandLine[position])) ++position;
    }
    while (position < commandLine.size() && IsBlank(commandLine[position])) ++position;
    return position;
}

}  // namespace

std::vector<std::wstring> ArgumentWordsOf(std::wstring_view commandLine) {
    std::vector<std::wstring> words;
    std::wstring word;
    bool inWord = false, quoted = false;
    std::size_t i = ArgumentsStart(commandLine);
    while (i < commandLine.size()) {
        wchar_t c = commandLine[i];
        if (c == L'\\') {
            // Backslashes are counted as a run. Three before a quote append one backslash and a
            // literal quote, consuming it. Two before a quote append one and leave the quote for
            // the next pass to open or close. A run before anything else is kept whole.
            std::size_t count = 0;
            while (i < commandLine.size() && commandLine[i] == L'\\') ++count, ++i;
            bool beforeQuote = i < commandLine.size() && commandLine[i] == L'"';
            word.append(beforeQuote ? count / 2 : count, L'\\');
            if (beforeQuote && count % 2 == 1) word += commandLine[i++];
            inWord = true;
        } else if (c == L'"') {
            // Two quotes inside quotes give one literal quote; both are consumed and the word
            // stays quoted.
            if (quoted && i + 1 < commandLine.size() && commandLine[i + 1] == L'"') {
                word += L'"';
                ++i;
            } else {
                quoted = !quoted;
            }
            // Setting inWord here means a bare pair of quotes still yields an empty word.
            inWord = true;
            ++i;
        } else if (IsBlank(c) && !quoted) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
            ++i;
        } else {
            word += c;
            inWord = true;
            ++i;
        }
    }
    // The last word is kept at the end of the line, even inside an unclosed quote.
    if (inWord) words.push_back(word);
    return words;
}
