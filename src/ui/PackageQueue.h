#pragma once
// Packages dropped on the main window or handed over by a second start wait
// here, in the order they came, until no command runs and no window of ours
// is modal; then they are added in turn, as if picked in Add Car's dialog.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

class PackageQueue {
public:
    // The window the packages come to: `addMessage` is posted to it whenever
    // some wait, for it to add them once nothing else runs.
    void Attach(HWND window, UINT addMessage);
    // The packages of a start-up, which come before those that arrived while it ran.
    void AddFirst(const std::vector<std::string>& packages);
    // Dropped packages: the window comes to the front and they wait.
    void FilesDropped(HDROP drop);
    // A second start's packages (or none: it only wants the window in front);
    // false when the message carries no list of packages.
    bool HandedOver(const COPYDATASTRUCT& data);
    bool AnythingWaits() const { return !waiting_.empty() || !refused_.empty(); }
    // Posts the window's message when packages wait.
    void RemindWhenAnythingWaits() const;

    // The packages that wait, and why the others that came with them do not:
    // taken out of the queue.
    struct Taken {
        std::vector<std::string> packages, refusals;
    };
    Taken Take();
    // What the player is told when the window closes with packages still
    // waiting, so that none is dropped unseen, in UTF-8; empty when none waits.
    std::string NotAddedText() const;

private:
    void Receive(const std::vector<std::string>& paths);
    void ComeToFront() const;

    HWND window_ = nullptr;
    UINT addMessage_ = 0;
    std::vector<std::string> waiting_;
    std::vector<std::string> refused_;
};

// The paths in a dropped file list, in UTF-8 and whole at any length; the list is released.
std::vector<std::string> DroppedFiles(HDROP drop);
// What DragAcceptFiles does, without loading the shell's library at start.
void AcceptDroppedFiles(HWND window, bool accept);
