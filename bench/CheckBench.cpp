// Checks every placeholder's folder of a sample game against its record, as
// Check Car Folders does, and prints the seconds the check took. Window events
// run between reads as in the dialog. Placeholder k holds its stock car when k
// is odd, else the add-on built on it, in "cardata\car<k>".
// Usage: bench_check GAME_FOLDER CD_FOLDER PROGRAM_FOLDER (each ending with "\")
#include <windows.h>

#include <cstdio>
#include <exception>
#include <string>

#include "BenchSupport.h"
#include "database/CarDatabase.h"
#include "database/DataFolder.h"
#include "game/GameInstall.h"
#include "operations/CarFolderCheck.h"
#include "platform/Host.h"
#include "platform/Listing.h"

namespace {

// As the dialog lets them through: at most every 10 ms.
bool LetEventsThrough() {
    static ULONGLONG lastRan = GetTickCount64();
    ULONGLONG now = GetTickCount64();
    if (now - lastRan < 10) return true;
    lastRan = now;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchEvent(msg);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_check GAME_FOLDER CD_FOLDER PROGRAM_FOLDER\n");
        return 2;
    }
    gGameDir = argv[1];
    gRegistryCdDrive = gCdDrive = argv[2];
    gAppDir = argv[3];
    int placeholders = 0;
    for (const std::string& folder : ListNames(gCdDrive + "Cars\\*.*", Listing::WithFolders)) {
        if (folder == "." || folder == "..") continue;
        ++placeholders;
        gCars.Add({folder, "EA", folder, "blank"});
        gPlaceholders.Add({folder, static_cast<short>(placeholders)});
    }
    for (int k = 1; k <= placeholders; ++k) {
        gCars.Add({gPlaceholders(k).Folder + " add-on", "bench", gPlaceholders(k).Folder, "car" + std::to_string(k)});
        if (k % 2 == 0) gPlaceholders(k).CarIndex = static_cast<short>(placeholders + k);
    }
    gAppliedPlaceholders = gPlaceholders;
    WarmUpWindowSystem();
    try {
        double start = Now();
        auto findings = CheckCarFolders(LetEventsThrough);
        double seconds = Now() - start;
        if (!findings || !findings->empty()) {
            std::fprintf(stderr, "the check found %zu differing folders\n", findings ? findings->size() : 0);
            return 1;
        }
        std::printf("%d car folders checked in %.3f s\n", placeholders, seconds);
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
}
