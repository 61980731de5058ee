#pragma once
#include <string>

// The argument text of a command line: everything after the program's name
// (quoted or not) and the blanks that follow it.
std::string ArgumentsOf(const std::string& commandLine);
