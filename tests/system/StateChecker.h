#pragma once
// The kill driver's state checker: start-up as the program does it, on the
// folders that a change killed or crashed anywhere left, and what it then
// finds wrong, counted. Its modes "check" and "check-states" are described
// in KillDriver.cpp.
#include <map>
#include <optional>
#include <string>
#include <vector>

// Every file of a folder with its bytes, or only its size; by its name in
// lower case, as Windows compares them.
using Contents = std::map<std::string, std::string>;
Contents FolderContents(const std::string& folder, bool bytes = true);

// What the "damage" mode leaves of placeholder i's folder that held
// `contents`: nothing when it deletes the folder.
std::optional<Contents> Damaged(int i, Contents contents);

// What the program holds when it starts: the folders it is given (args:
// MODE GAME CD APP ...), no table loaded. Set before each start that shares
// this process.
void StartAfresh(const std::vector<std::string>& args);

// Start-up as the program does it before its main window shows, printing
// what it asked and told: true when it gets there with the interrupted work
// finished and no step left waiting.
bool StartsUp();

// One start checked, with a host and a front of its own; prints the counts,
// then what start-up asked and told. With `damaged`, a folder as "damage"
// left it is no fault; with `pauseAtSteps`, start-up pauses before each of its
// file steps (system/CrashSteps.h).
void Check(const std::string& packageFiles, const std::string& kept, bool damaged, bool pauseAtSteps);

// One check after another, on the state the crash test lays out before each
// command read from the standard input; "checked" after each.
int CheckStates(const std::vector<std::string>& args);
