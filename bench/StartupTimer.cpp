// Starts a program and prints the seconds from its start until a window of the
// given class that belongs to it is visible; then ends the program.
// Usage: bench_startup_timer WINDOW_CLASS PROGRAM
#include <windows.h>

#include <cstdio>
#include <string>

#include "BenchClock.h"

namespace {

struct Search {
    DWORD process;
    const char* className;
    bool found;
};

BOOL CALLBACK LookAt(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char name[256];
    if (process == search->process && IsWindowVisible(window) && GetClassNameA(window, name, sizeof name) &&
        std::string(name) == search->className) {
        search->found = true;
        return FALSE;
    }
    return TRUE;
}

bool WindowShown(DWORD process, const char* className) {
    Search search{process, className, false};
    EnumWindows(LookAt, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_startup_timer WINDOW_CLASS PROGRAM\n");
        return 2;
    }
    std::string commandLine = argv[2];
    commandLine.insert(commandLine.begin(), '"');
    commandLine.push_back('"');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    double start = Now();
    if (!CreateProcessA(argv[2], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started)) {
        std::fprintf(stderr, "cannot start %s: error %lu\n", argv[2], GetLastError());
        return 1;
    }
    bool shown = false;
    // Looked for every millisecond; a program that ends first has failed.
    while (!(shown = WindowShown(started.dwProcessId, argv[1])) &&
           WaitForSingleObject(started.hProcess, 1) == WAIT_TIMEOUT) {
    }
    double seconds = Now() - start;
    TerminateProcess(started.hProcess, 0);
    WaitForSingleObject(started.hProcess, INFINITE);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    if (!shown) {
        std::fprintf(stderr, "%s ended without showing a %s window\n", argv[2], argv[1]);
        return 1;
    }
    std::printf("window shown after %.3f s\n", seconds);
    return 0;
}
