#pragma once
// Where an open handle leads: the answer that decides whether an entry is the
// one its path names, whatever links another program put on the way.
#include <windows.h>

#include <string>

// The handle's final path, every link on the way followed. Throws SystemError naming `path`.
std::string FinalPath(HANDLE handle, const std::string& path);
