#pragma once
// The file and folder operations that car folders are built and cleaned with.
// Folder paths may end with a backslash or not. Failures throw SystemError
// (platform/Errors.h) naming the path and the system's reason.
#include <functional>
#include <string>
#include <utility>
#include <vector>

class HeldFolder;
class UnflushedFiles;

// Removes the folder and everything under it: its files and folders whatever
// their attributes (read-only included), subfolders depth first, then the folder itself. A
// junction or symbolic link is removed as a link; what it points to is never
// touched, also when another program swaps an entry for a link meanwhile:
// each is decided on its opened handle (platform/HeldFolder.h). Fails when
// the folder is missing.
void DeleteFolderTree(const std::string& path);
// The same when a folder is at the path; nothing to do when none is.
void DeleteFolderTreeIfThere(const std::string& path);
// The same for the folder `name` of the held `parent`.
void DeleteEntryTreeIfThere(const HeldFolder& parent, const std::string& name);

// Copies the ordinary files of `source` (no subfolders, nothing hidden or
// system) into `destination`, replacing files of the same name, and leaves each
// copy with normal attributes. A source file that is a link, or that has
// another name (a hard link), is refused, checked on the handle the copy reads
// through; each copy is a new file, never one that was there. Window events are handled before each file;
// `beforeEachFile`, when given, is told each file's name just before that.
// With `unflushed`, each copy stays open there for the caller to flush.
void CopyFolderFiles(const std::string& source, const std::string& destination,
                     const std::function<void(const std::string& file)>& beforeEachFile = nullptr,
                     UnflushedFiles* unflushed = nullptr);
// The same between two folders that the caller holds and has checked.
// `filesInTo` names the files that `to` holds (listed once through its
// handle, or known to its maker), and each copy is added to it.
void CopyHeldFolderFiles(const HeldFolder& from, const HeldFolder& to, std::vector<std::string>& filesInTo,
                         const std::function<void(const std::string& file)>& beforeEachFile,
                         UnflushedFiles* unflushed);

// Deletes the file if it can; never reports anything.
void DeleteFileQuietly(const std::string& path);

// True when nothing at all, file or folder, is at this path.
bool NothingAt(const std::string& path);
// True when a folder (whatever its attributes) is at this path.
bool FolderExists(const std::string& path);

// Creates one folder (its parent must exist).
void CreateFolder(const std::string& path);
// Creates one folder unless something of that name already exists: true when
// it was made, false when the name is taken; other failures throw SystemError
// with `failureAction` before the path.
bool CreateFolderIfFree(const std::string& path, const std::string& failureAction);

// Gives a folder a new path on the same drive in one step; fails when
// something already exists at `to`.
void RenameFolder(const std::string& from, const std::string& to);

// Draws the numbers 0 to 9999 in a random order, from a generator seeded with
// the time of day, until `isFree` accepts one; each number is tried once.
// Answers -1 when none is free.
int DrawFreeNumber(const std::function<bool(int)>& isFree);

// A file or a folder that exists for a while, in the manner of a scoped handle:
// removed, with everything in it, when the guard goes out of scope unless Keep
// was called. A removal that fails then is not reported: the failure that ended
// the work is the one to report, and the leftover goes next time.
class TempPath {
public:
    enum class Kind { File, Folder };
    TempPath() = default;  // guards nothing
    TempPath(std::string path, Kind kind) : path_(std::move(path)), kind_(kind) {}
    ~TempPath();
    TempPath(TempPath&& other) noexcept : path_(std::exchange(other.path_, {})), kind_(other.kind_) {}
    TempPath& operator=(TempPath&& other) noexcept;
    TempPath(const TempPath&) = delete;
    TempPath& operator=(const TempPath&) = delete;

    const std::string& Path() const { return path_; }
    // The path stays where it is: it is temporary no longer.
    void Keep() { path_.clear(); }
    // Removes it now; a folder that cannot be removed throws SystemError.
    void Remove();

private:
    std::string path_;
    Kind kind_ = Kind::File;
};
