#pragma once
// Every change the program makes to files and folders on disk is announced
// here just before it is made. Nothing listens in the program itself; the
// crash tests listen, to number the steps and to end the program between any
// two of them, as a crash or a power cut would.
#include <string>

enum class FileStep {
    CreateFile,     // an empty file is made at `path`
    WriteFile,      // data is written into `path`; it may stay in the cache until flushed
    CopyFile,       // `from` is copied to `path`; the copy may stay in the cache until flushed
    FlushFile,      // what was written into `path` goes to the disk
    SetAttributes,  // the attributes of `path` change
    CreateFolder,   // a folder is made at `path`
    Rename,         // `from` (file or folder) gets the name `path`
    DeleteFile,     // the file `path` goes
    RemoveFolder,   // the empty folder (or link) `path` goes
};

// Told of each step before it is made; it may end the process.
using FileStepListener = void (*)(FileStep step, const std::string& path, const std::string& from);

// Installs the listener; nullptr removes it.
void ListenToFileSteps(FileStepListener listener);

// Announces a step to the listener, if any.
void AnnounceFileStep(FileStep step, const std::string& path, const std::string& from = std::string());
