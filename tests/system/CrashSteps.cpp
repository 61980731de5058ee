/*
 * Turns the program's file-step announcements into numbered crash or pause points. Listen counts
 * each step and, for the step asked for or for every step when pausing, reports and then ends the
 * process or waits for a line on the standard input. It also tracks the paths that were written or
 * copied but not yet flushed. Each step updates that list once it is known to be done.
 */
#include "system/CrashSteps.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/FileSteps.h"

namespace {

struct Step {
    FileStep kind = FileStep::CreateFile;
    std::string path, from;
};

// Zero means pause at every step; crash step numbers start at 1, so no step number can be taken
// for it.
constexpr int kPauseAtEach = 0;
int gCrashAt = kPauseAtEach;
int gSteps = 0;
bool gAnyDone = false;
Step gLastStep;  // announced, so made once the next one is announced
std::vector<std::string> gUnflushed;

const char* StepName(FileStep step) {
    static const char* const names[] = {"create-file", "write",  "copy",       "flush",       "attributes",
                                        "create-folder", "rename", "delete-file", "remove-folder"};
    return names[static_cast<int>(step)];
}

// True for the folder itself or anything below it: with folder C:\a, C:\a\b matches but C:\ab does
// not, because of the backslash check.
bool IsAtOrUnder(const std::string& path, const std::string& folder) {
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                              path[folder.size()] == '\\');
}

void Forget(const std::string& gone) {
    gUnflushed.erase(std::remove_if(gUnflushed.begin(), gUnflushed.end(),
                                    [&](const std::string& path) { return IsAtOrUnder(path, gone); }),
                     gUnflushed.end());
}

// What the step did to the data still in the cache.
void Settle(const Step& step) {
    switch (step.kind) {
        case FileStep::WriteFile:
        case FileStep::CopyFile:
            if (std::find(gUnflushed.begin(), gUnflushed.end(), step.path) == gUnflushed.end())
                gUnflushed.push_back(step.path);
            break;
        case FileStep::FlushFile:
        case FileStep::DeleteFile:
        case FileStep::RemoveFolder: Forget(step.path); break;
        case FileStep::Rename:
            for (std::string& path : gUnflushed)
                if (IsAtOrUnder(path, step.from)) path = step.path + path.substr(step.from.size());
            break;
        default: break;
    }
}

// The state a crash before the step leaves, as far as the disk cannot show it.
void Report(const Step& step) {
    std::printf("before step %d: %s %s\n", gSteps, StepName(step.kind), step.path.c_str());
    for (const std::string& path : gUnflushed) std::printf("lost %s\n", path.c_str());
}

[[noreturn]] void Crash() {
    // Flushing first keeps the printed report for the test when the process is cut off.
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), 9);
    std::abort();  // not reached
}

// Holds still while the test copies the disk.
void Pause() {
    std::printf("paused\n");
    std::fflush(stdout);
    char answer[16];
    if (!std::fgets(answer, sizeof answer, stdin)) Crash();  // the test is gone: nothing is to be done
}

void Listen(FileStep kind, const std::string& path, const std::string& from) {
    // The previous step settles only now, because a step is announced before it is made. For a
    // write of a followed by a flush of a, the report before the flush still lists a as lost.
    if (gAnyDone) Settle(gLastStep);
    gLastStep = {kind, path, from};
    gAnyDone = true;
    ++gSteps;
    if (gCrashAt != kPauseAtEach && gSteps != gCrashAt) return;
    Report(gLastStep);
    if (gCrashAt == kPauseAtEach) Pause();
    else Crash();
}

void PrintSteps() {
    std::printf("file steps %d\n", gSteps);
    std::fflush(stdout);
}

}  // namespace

void CrashAtFileStepAsAsked() {
    const char* value = std::getenv("VANTRELL_CRASH_AT");
    if (!value) return;
    if (std::strcmp(value, "pause") != 0) {
        // atoi gives 0 for text that is not a number, so such text is refused along with every
        // value below 1.
        gCrashAt = std::atoi(value);
        if (gCrashAt < 1) {
            std::fprintf(stderr, "VANTRELL_CRASH_AT takes a step number from 1, or \"pause\"\n");
            std::exit(2);
        }
        ListenToFileSteps(Listen);
        return;
    }
    PauseBeforeEachFileStep();
    // The step count is printed when the process exits.
    std::atexit(PrintSteps);
}

void PauseBeforeEachFileStep() {
    gSteps = 0;
    gAnyDone = false;
    gUnflushed.clear();
    gCrashAt = kPauseAtEach;
    ListenToFileSteps(Listen);
}

int StopListeningToFileSteps() {
    ListenToFileSteps(nullptr);
    return gSteps;
}
