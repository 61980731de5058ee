/*
 * Passes each notice call to the installed board; with none installed the calls do nothing and
 * NoticeOwner answers nullptr.
 */
#include "ui/Notices.h"

namespace {

NoticeBoard* gBoard = nullptr;

}  // namespace

void InstallNoticeBoard(NoticeBoard* board) { gBoard = board; }

void ShowStatus(const std::string& text) {
    if (gBoard) gBoard->Show(text);
}

void HideStatus() {
    if (gBoard) gBoard->Hide();
}

void HideStatusWhenIdle() {
    if (gBoard) gBoard->HideWhenIdle();
}

HWND NoticeOwner() { return gBoard ? gBoard->Owner() : nullptr; }
