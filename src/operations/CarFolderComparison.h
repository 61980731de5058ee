#pragma once
// The rules by which a placeholder's folder in the game is compared with what
// Vantrell recorded for it: the CD's stock files of its slot with the recorded
// car's store files laid over them, as a rebuild makes it. No window code: the
// rules build and are tested natively too. The windows word what differs
// (ui/CheckWording.h).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A file (or, in a game folder, a subfolder) as a listing shows it.
struct FolderFile {
    std::string name;
    std::uint64_t size = 0;
    std::string path;     // where its bytes are read from
    bool folder = false;  // a subfolder, which no rebuild leaves in a car folder
    // Whose folder it was listed from, in the reader's own numbering; read by
    // `path` when kByPath.
    static constexpr int kByPath = -1;
    int source = kByPath;
};

// The key under which names are compared: Windows finds a file whatever the
// letter case of its name, so "CAR.VIV" and "car.viv" are one file.
using NameFold = std::function<std::string(const std::string&)>;

// The files a rebuild leaves: the stock files, each replaced by the car's file
// of the same name (by fold), and the car's other files.
std::vector<FolderFile> ExpectedFiles(const std::vector<FolderFile>& stock, const std::vector<FolderFile>& car,
                                      const NameFold& fold);

// A folder, or one of its files, that could not be read, and the system's reason.
struct Unreadable {
    std::string file;  // empty for the folder itself
    std::string reason;
};

// What differs in one car folder; nothing when it holds what was recorded.
struct FolderDifference {
    bool folderMissing = false;
    std::optional<Unreadable> unreadable;
    std::vector<std::string> missing, differing;
    std::vector<FolderFile> extra;
    bool Any() const {
        return folderMissing || unreadable || !missing.empty() || !differing.empty() || !extra.empty();
    }
};

// Compares the expected files with what the folder holds, name by name (by
// fold), then size; `sameContent` is asked only about files of the same name
// and size, in the expected files' order, so no file is read without need.
FolderDifference CompareFolderFiles(const std::vector<FolderFile>& expected, const std::vector<FolderFile>& actual,
                                    const NameFold& fold,
                                    const std::function<bool(const FolderFile& expected, const FolderFile& actual)>&
                                        sameContent);
