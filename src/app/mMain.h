#pragma once
// The start-up sequence, from the registry to the main window, and the event loop.
#include <string>
#include <vector>

#include "operations/Startup.h"

struct StartupArguments;

// The words as full paths (UTF-8, of any length): the packages that start-up
// adds once the main window is up.
std::vector<std::string> PackagesNamedIn(const std::vector<std::string>& words);

// The whole start-up: registry, the offer to restart as administrator when a
// folder is protected, decisions, then the car data (the database, the kept
// copy of the stock cars, the CD only where they need it, the recovery of a
// change cut short: operations/Startup.h), the window stage, after a reconfiguration the About box,
// and the packages named among the arguments. exeFolder is the folder of the
// running program; arguments is what the command line asks (app/StartupArguments.h).
// Words that cannot be used as paths are refused with their messages.
void Main(const std::string& exeFolder, const StartupArguments& arguments);
// The same for an argument text in the ANSI code page (the command line after the program's name).
void Main(const std::string& exeFolder, const std::string& arguments);

// Handles window events until the main window has closed; answers the exit code.
int RunMessageLoop();
