#pragma once
#include <string>
#include <string_view>
#include <vector>

// The words of a whole command line after the program's name, split as the
// system's own CommandLineToArgvW splits them: the program's name ends at the
// closing quote when it starts with one, else at the first blank; then words
// are split at blanks outside double quotes; 2n backslashes before a quote give
// n backslashes and the quote opens or closes, 2n+1 give n and a literal quote;
// two quotes inside quotes give a literal quote; other backslashes stay as they are.
std::vector<std::wstring> ArgumentWordsOf(std::wstring_view commandLine);
