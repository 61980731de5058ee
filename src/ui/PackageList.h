#pragma once
// The list of packages that a second start hands to the running copy: one
// WM_COPYDATA message whose data is the packages' full paths in UTF-8 (a
// package may lie in any folder, at any length), each ended by a NUL; and the
// checks every arriving path meets, handed over or dropped.
#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// COPYDATASTRUCT::dwData of a package list ("VTPK").
inline constexpr ULONG_PTR kPackageListTag = 0x4B505456;
// The most a list may carry: more than any command line can hold.
inline constexpr DWORD kLargestPackageList = 1 << 20;
// The most packages that wait to be added, from one hand-over or drop or from
// several: more than anyone opens at once, few enough to answer for.
inline constexpr std::size_t kMostWaitingPackages = 100;

// The bytes of a package list, and the paths in a message's bytes. The bytes
// come from another process: nothing when the tag, the size or the ending is wrong.
std::string PackageListBytes(const std::vector<std::string>& packages);
std::optional<std::vector<std::string>> PackageListFromMessage(const COPYDATASTRUCT& data);

// The paths (UTF-8) of one hand-over or drop that may wait to be added, and why each
// other one may not: a path that is not a full path to a file on a drive or a
// network share (a pipe, a device, a control character, a relative path) is
// refused, and so is every path past kMostWaitingPackages with `waiting` there already.
struct ArrivingPackages {
    std::vector<std::string> taken;
    std::vector<std::string> refusals;
};
ArrivingPackages SortArrivingPackages(const std::vector<std::string>& paths, std::size_t waiting);
