#pragma once
// What the command line asks of start-up: the -config switch and the packages to add.
#include <string>
#include <vector>

struct StartupArguments {
    bool config = false;                 // "-config" given as a word of its own
    std::vector<std::string> packages;   // every other word, in the order given, as typed, in UTF-8
    std::vector<std::string> refusals;   // a message (UTF-8) for each word the program cannot use as a path
};

// Reads a whole command line (GetCommandLineW's text), split into words once.
// Paths are kept in UTF-8, so a package in any folder can be named; a word
// that has no UTF-8 form (half of a surrogate pair) is refused with a message
// naming the word, never dropped without a word.
StartupArguments ReadStartupArguments(const std::wstring& commandLine);

// The same for an argument text in UTF-8, without the program's name.
StartupArguments ReadStartupArguments(const std::string& arguments);

// The arguments as a command line tail that gives the same StartupArguments
// again (for a restart as administrator), in UTF-8: -config, then each package quoted.
std::string ArgumentText(const StartupArguments& arguments);
