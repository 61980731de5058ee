#pragma once
// Folders decided on by their opened handles, not by their paths. Another
// program may swap an entry of a folder it can write for a link, or rename a
// folder above it, at any moment; it cannot change what a handle holds. A
// held folder is opened without sharing deletion, so that nobody removes or
// renames it meanwhile, and is listed once, through its handle. Each entry
// that is opened by path is checked on its handle (its final path, and the
// system's link mark) before anything is read, written or deleted through it.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/Listing.h"
#include "platform/ScopedHandles.h"

class HeldFolder {
public:
    // Opens the folder at `path` itself (a link as the link) to list it and
    // read its attributes, with `access` besides. Throws SystemError.
    explicit HeldFolder(const std::string& path, DWORD access = 0);

    const std::string& Path() const { return path_; }  // ends with a backslash
    HANDLE get() const { return handle_.get(); }
    DWORD Attributes() const { return attributes_; }
    // True when this folder is the entry `name` of `parent` itself: not a
    // junction, not a link, and reached through no link since `parent` was opened.
    bool IsEntryOf(const HeldFolder& parent, const std::string& name) const;
    // True when `entry`, opened at Path() + name and with these `attributes`
    // (read from that handle), is that entry of this very folder in the same sense.
    bool Holds(HANDLE entry, const std::string& name, DWORD attributes) const;
    // The entries `selection` takes, listed through the handle. Once: Wine
    // answers a second listing of the same handle from the first. Throws SystemError.
    std::vector<ListedEntry> List(Listing selection) const;

private:
    std::string path_;
    std::string final_;  // with a trailing backslash
    ScopedFile handle_;
    DWORD attributes_ = 0;
};

// The folder `name` of the held `parent`, held and checked to be that very
// entry (IsEntryOf); else a refusal (LinkRefusal) with `verb`.
HeldFolder HoldEntry(const HeldFolder& parent, const std::string& name, const std::string& verb);

// Opens the entry `name` of `folder` as itself, a link as the link, for the
// caller to check with Holds. Invalid on failure, with the system's error.
ScopedFile OpenEntry(const HeldFolder& folder, const std::string& name, DWORD access, DWORD share, DWORD creation,
                     DWORD flags);

// A file opened to be read, with the time it was last written.
struct SourceFile {
    ScopedFile file;
    FILETIME lastWrite;
};
// The file `name` of `from`, opened to be read (by a copy: `verb` "copy")
// and checked on that very handle: never a link, and never a file with
// another name (a hard link), which may lie anywhere. Throws SystemError, or
// a refusal that says which of the two it is.
SourceFile OpenSourceFile(const HeldFolder& from, const std::string& name, const std::string& verb);
// The refusal of a link at `path`: "Could not <verb> ...: It is a link. ...".
std::string LinkRefusal(const std::string& path, const std::string& verb);

// The file's attributes through its handle; INVALID_FILE_ATTRIBUTES when the system cannot say.
DWORD HandleAttributes(HANDLE file);
// How many names the file has: more than one is a hard link, whose other names may be anywhere.
DWORD NameCount(HANDLE file);
// Gives the file or folder of the handle these attributes. Throws SystemError naming `path`.
void SetHandleAttributes(HANDLE handle, DWORD attributes, const std::string& path);
// Deletes the file or the empty folder of the handle (opened with DELETE) as
// the handle closes. Throws SystemError with `action` and `path`.
void DeleteThroughHandle(HANDLE handle, const std::string& action, const std::string& path);
