#pragma once
// What the command line asks of start-up: the -config switch and the packages to add.
#include <string>
#include <vector>

struct StartupArguments {
    bool config = false;                 // "-config" given as a word of its own
    std::vector<std::string> packages;   // every other word, in the order given, as typed
    std::vector<std::string> refusals;   // a message for each word the program cannot use as a path
};

// Reads a whole command line (GetCommandLineW's text), split into words once.
// Paths are kept in the ANSI code page the program works in; a word that it
// cannot hold exactly (no best-fit look-alikes) is refused with a message
// naming the word, never dropped without a word.
StartupArguments ReadStartupArguments(const std::wstring& commandLine);

// The same for an argument text in the ANSI code page, without the program's name.
StartupArguments ReadStartupArguments(const std::string& arguments);

// The arguments as a command line tail that gives the same StartupArguments
// again (for a restart as administrator): -config, then each package quoted.
std::string ArgumentText(const StartupArguments& arguments);
