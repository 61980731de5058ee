#pragma once
// How a second start of the program hands its packages to the main window of
// the copy already running from the same program folder: one WM_COPYDATA
// message whose data is the packages' full paths, each ended by a NUL. The
// window is found by its class and by a property that names its program folder.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// COPYDATASTRUCT::dwData of a package list ("VTPK").
inline constexpr ULONG_PTR kPackageListTag = 0x4B505456;
// The most a list may carry: more than any command line can hold.
inline constexpr DWORD kLargestPackageList = 1 << 20;

// The same for every spelling of one folder (case, short names, a trailing
// backslash); never 0.
std::string ProgramFolderKey(const std::string& folder);

// The bytes of a package list, and the list in a message's bytes. The bytes
// come from another process and are checked: nothing when the tag, the size or
// the ending is wrong; a path that is not a full path to a file on a drive or
// a network share (a device name, a control character, a relative path) is
// left out.
std::string PackageListBytes(const std::vector<std::string>& packages);
std::optional<std::vector<std::string>> PackageListFromMessage(const COPYDATASTRUCT& data);

// Makes the main window findable by a second start from `programFolder` and
// lets a copy without administrator rights hand it packages and drop files on
// it when this one has them.
void ListenForPackages(HWND mainWindow, const std::string& programFolder);
// Before the window goes: its property is removed.
void StopListeningForPackages(HWND mainWindow, const std::string& programFolder);
// The main window of the copy running from `programFolder`; nullptr when none is up.
HWND FindListeningWindow(const std::string& programFolder);
