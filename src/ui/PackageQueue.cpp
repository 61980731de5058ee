#include "ui/PackageQueue.h"

#include <optional>
#include <utility>

#include "platform/Errors.h"
#include "platform/Host.h"
#include "platform/Unicode.h"
#include "ui/PackageList.h"

// They meet the same checks as the others: another program may start this one too.
void PackageQueue::AddFirst(const std::vector<std::string>& packages) {
    ArrivingPackages arriving = SortArrivingPackages(packages, waiting_.size());
    waiting_.insert(waiting_.begin(), arriving.taken.begin(), arriving.taken.end());
    refused_.insert(refused_.begin(), arriving.refusals.begin(), arriving.refusals.end());
}

void PackageQueue::Attach(HWND window, UINT addMessage) {
    window_ = window;
    addMessage_ = addMessage;
}

void PackageQueue::FilesDropped(HDROP drop) {
    std::vector<std::string> files = DroppedFiles(drop);
    ComeToFront();
    Receive(files);
}

bool PackageQueue::HandedOver(const COPYDATASTRUCT& data) {
    std::optional<std::vector<std::string>> packages = PackageListFromMessage(data);
    if (!packages) return false;
    ComeToFront();
    Receive(*packages);
    return true;
}

void PackageQueue::RemindWhenAnythingWaits() const {
    if (AnythingWaits()) PostMessageA(window_, addMessage_, 0, 0);
}

// Packages are never refused for being early: they wait for the running
// command (or the start-up's About box) and are then added in turn. Not
// here: a second start waits for the answer to its message.
void PackageQueue::Receive(const std::vector<std::string>& paths) {
    ArrivingPackages arriving = SortArrivingPackages(paths, waiting_.size());
    waiting_.insert(waiting_.end(), arriving.taken.begin(), arriving.taken.end());
    refused_.insert(refused_.end(), arriving.refusals.begin(), arriving.refusals.end());
    RemindWhenAnythingWaits();
}

// The window the player works with: the main one, or the dialog open over it.
void PackageQueue::ComeToFront() const {
    HWND active = GetLastActivePopup(window_);
    if (IsIconic(window_)) ShowWindow(window_, SW_RESTORE);
    SetForegroundWindow(active ? active : window_);
}

PackageQueue::Taken PackageQueue::Take() { return {std::exchange(waiting_, {}), std::exchange(refused_, {})}; }

std::string PackageQueue::NotAddedText() const {
    std::string text;
    if (!waiting_.empty()) {
        text = "Vantrell was closed before it could add these packages; open them again to add them:";
        for (const std::string& package : waiting_) text += "\r\n\"" + package + "\"";
    }
    for (const std::string& refusal : refused_) text += (text.empty() ? "" : "\r\n\r\n") + refusal;
    return text;
}

std::vector<std::string> DroppedFiles(HDROP drop) {
    static const auto query = LateBound<decltype(&DragQueryFileW)>("shell32.dll", "DragQueryFileW");
    static const auto finish = LateBound<decltype(&DragFinish)>("shell32.dll", "DragFinish");
    if (!query || !finish) ThrowLastError("Could not read the dropped files with", "shell32.dll");
    std::vector<std::string> files;
    UINT count = query(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::wstring file(query(drop, i, nullptr, 0) + 1, L'\0');
        file.resize(query(drop, i, file.data(), static_cast<UINT>(file.size())));
        files.push_back(Utf8ForShowing(file));
    }
    finish(drop);
    return files;
}

void AcceptDroppedFiles(HWND window, bool accept) {
    LONG_PTR style = GetWindowLongPtrA(window, GWL_EXSTYLE);
    SetWindowLongPtrA(window, GWL_EXSTYLE, accept ? style | WS_EX_ACCEPTFILES : style & ~WS_EX_ACCEPTFILES);
}
