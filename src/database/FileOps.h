#pragma once
// The file and folder operations that car folders are built and cleaned with.
// Folder paths may end with a backslash or not. Failures throw SystemError
// (startup/Errors.h) naming the path and the system's reason.
#include <functional>
#include <string>

// Removes the folder and everything under it: its files whatever their
// attributes, then its subfolders depth first, then the folder itself. A
// junction or symbolic link is removed as a link; what it points to is never
// touched. Fails when the folder is missing.
void DeleteFolderTree(const std::string& path);

// Copies the ordinary files of `source` (no subfolders, nothing hidden or
// system) into `destination`, replacing files of the same name, and leaves each
// copy with normal attributes. Window events are handled before each file. With
// a label, each file is announced in the status notice, which is hidden when
// the copy ends, also when it fails.
void CopyFolderFiles(const std::string& source, const std::string& destination, const std::string& label);

// A path in the folder named by TEMP: "vantrell", a number 0 to 9999 and ".zip",
// at which nothing exists yet. The file is not created. Throws
// std::runtime_error when all 10,000 names are taken.
std::string MakeTempArchiveName();

// Deletes the file if it can; never reports anything.
void DeleteFileQuietly(const std::string& path);

// Creates one folder (its parent must exist).
void CreateFolder(const std::string& path);

// Gives a folder a new path on the same drive in one step; fails when
// something already exists at `to`.
void RenameFolder(const std::string& from, const std::string& to);

// Draws the numbers 0 to 9999 in a random order, from a generator seeded with
// the time of day, until `isFree` accepts one; each number is tried once.
// Answers -1 when none is free.
int DrawFreeNumber(const std::function<bool(int)>& isFree);
