// A stand-in for the game's executable in the sample game: it records how it
// was started and what each car folder holds, so a run can be checked.
#include <windows.h>

#include <fstream>
#include <string>

namespace {

// The folder keeps its trailing backslash. With no backslash, npos plus one wraps to zero and the
// result is empty.
std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of('\\') + 1); }

// Appends each plain file's name, preceded by a space, to the current log line; subfolders and the
// dot entries are skipped.
void ListFiles(std::ofstream& log, const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        std::string name = found.cFileName;
        if (name != "." && name != ".." && !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            log << " " << name;
    } while (FindNextFileA(find, &found));
    FindClose(find);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string home = FolderOf(path);
    char working[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, working);

    // The log sits beside the executable and is truncated on every start, so it shows only the
    // latest run.
    std::ofstream log(home + "NFSHP2.log", std::ios::binary | std::ios::trunc);
    log << "working folder: " << working << "\r\n";
    log << "command line: " << GetCommandLineA() << "\r\n";
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((home + "cars\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            // Only subfolders of cars are listed, each on its own line as cars\name: followed by
            // its files.
            if (name == "." || name == ".." || !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
            log << "cars\\" << name << ":";
            ListFiles(log, home + "cars\\" + name + "\\");
            log << "\r\n";
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    return 0;
}
