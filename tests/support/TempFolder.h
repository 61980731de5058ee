#pragma once
// A fresh folder under the temporary folder, removed with everything in it
// when the test ends, and small helpers to lay out files in it.
#include <string>
#include <vector>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's path, ending with a backslash.
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& relative) const { return path_ + relative; }

private:
    std::string path_;
};

// Creates the folders on the way and writes the bytes.
void WriteFile(const std::string& path, const std::string& content);
std::string ReadFile(const std::string& path);
void MakeFolders(const std::string& path);
bool Exists(const std::string& path);

struct FolderEntry {
    std::string name;
    unsigned long attributes;  // FILE_ATTRIBUTE_* bits
    bool IsFolder() const;
};
// Every entry directly in a folder, hidden ones too, without "." and "..", in
// the order the system lists them; none when the folder cannot be listed.
std::vector<FolderEntry> ListFolder(const std::string& folder);
// Names of the files directly in a folder (hidden ones too), sorted.
std::vector<std::string> FilesIn(const std::string& folder);
// Names of the folders directly in a folder (hidden ones too), sorted.
std::vector<std::string> FoldersIn(const std::string& folder);
// Every entry directly in a folder, files and folders, sorted.
std::vector<std::string> EntriesIn(const std::string& folder);
// Removes a tree whatever the attributes (for cleanup only).
void RemoveTree(const std::string& path);
// For paths in UTF-8 of any letters and length, which the helpers above (in
// the ANSI code page) cannot name: copies a file there, making the folders on
// the way, and removes a tree whatever its names.
void CopyFileToUtf8Path(const std::string& source, const std::string& target);
void RemoveUtf8Tree(const std::string& path);
// A fixture made by tests/fixtures/make-fixtures, as a Windows path.
std::string FixturePath(const std::string& name);
// A path of the source tree, as a Windows path.
std::string SourcePath(const std::string& relative);
