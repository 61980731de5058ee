#pragma once
// One running copy per program folder: two copies would each take the
// other's half-built car folders for leftovers and write the car list from
// what each holds in memory.
#include <string>
#include <vector>

// True when this start is the copy that runs for `programFolder` (it holds
// the folder's mutex until the process ends) and goes on starting. Otherwise
// the packages went to the running copy's main window, or with none that
// window came to the front, or the player was told why not; this start ends.
// While the running copy is still starting (its window not up yet), this
// waits for its window, or takes its place if it ends first (as it does when it
// restarts itself as administrator), for at most a minute. A lock held by a
// process that is not an earlier copy of this program (any program of the user
// may take its name) keeps nobody out: after a few seconds without a window,
// this start goes on as the copy that runs.
bool BecomeTheRunningCopy(const std::string& programFolder, const std::vector<std::string>& packages);
