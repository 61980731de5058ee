#pragma once
// The machine under Wine: its paths, its shell and its symbolic links, for
// what Wine itself cannot make.
#include <string>

// The Windows path of a path of the machine (through Wine's drive Z:).
std::string WindowsPath(std::string unixPath);
// The machine's path of a Windows path; empty when not under Wine.
std::string UnixPath(const std::string& path);

// Runs a shell command of the machine under Wine (which starts its ELF programs
// too, but does not wait for them) and waits until it has finished; false when
// it cannot be run.
bool RunUnixCommand(const std::string& command, const std::string& scratchFolder);

// A junction through FSCTL_SET_REPARSE_POINT; Wine 8 does not support that, but
// shows a Unix symbolic link to a folder as a reparse point, so there the link
// is made with ln.
bool MakeFolderLink(const std::string& link, const std::string& target, const std::string& scratchFolder);
// Removes a link made by MakeFolderLink, never what it points to.
void RemoveFolderLink(const std::string& link, const std::string& scratchFolder);
