#pragma once
// What the status notice shows, as a user would see it, and one recorder of it.
#include <windows.h>

#include <string>
#include <vector>

// The notice's text while it is on screen, once the notice's waiting events
// have run; empty while it is not.
std::string ShownNotice();
bool NoticeVisible();

// Records every text the status notice was given while it lives, in order.
class NoticeRecorder {
public:
    NoticeRecorder();
    ~NoticeRecorder();
    NoticeRecorder(const NoticeRecorder&) = delete;
    NoticeRecorder& operator=(const NoticeRecorder&) = delete;

    std::vector<std::string> texts;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
    static NoticeRecorder* recording_;
    HHOOK hook_;
};
