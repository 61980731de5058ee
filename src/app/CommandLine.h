#pragma once
#include <string>
#include <vector>

// The argument text of a command line: everything after the program's name
// (quoted or not) and the blanks that follow it.
std::string ArgumentsOf(const std::string& commandLine);

// The words of an argument text: split at blanks outside double quotes, with
// the quotes removed. No path holds a quote, so backslashes stay as they are.
std::vector<std::string> ArgumentWords(const std::string& arguments);
