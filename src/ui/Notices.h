#pragma once
// The one-line notice that long operations show, reached through a board that
// the program installs (its status window); with none installed there is no
// notice. The windows' front (ui/PlayerFront.h) words what operations report.
#include <windows.h>

#include <string>

class NoticeBoard {
public:
    virtual ~NoticeBoard() = default;
    virtual void Show(const std::string& text) = 0;
    virtual void Hide() = 0;
    virtual void HideWhenIdle() = 0;
    // The window that owns the notices and the questions asked in the middle
    // of a long operation; nullptr for none.
    virtual HWND Owner() const = 0;
};

// The board from now on, borrowed; nullptr removes it.
void InstallNoticeBoard(NoticeBoard* board);

void ShowStatus(const std::string& text);
void HideStatus();
// Hides the notice once window events next run (a question box's too), unless
// a ShowStatus comes first: a notice that the next step replaces at once (the
// next folder's files, the next car) stays up instead of being hidden and
// shown again, which costs the display far more than a new text.
void HideStatusWhenIdle();
// The board's owner window, else nullptr.
HWND NoticeOwner();
