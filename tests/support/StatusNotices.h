#pragma once
// What the status notice shows, as a user would see it, and one recorder of it.
#include <windows.h>

#include <string>
#include <vector>

#include "support/FakeHost.h"

// The notice's text while it is on screen, once the notice's waiting events
// have run; empty while it is not.
std::string ShownNotice();
bool NoticeVisible();

// Records the status notice while it lives:
// - texts: every text it was given, in order;
// - readable (with a host): the notice on screen each time the host let events
//   through, once per change, which is what a user had time to read.
class NoticeRecorder {
public:
    NoticeRecorder();
    explicit NoticeRecorder(FakeHost& host);
    ~NoticeRecorder();
    NoticeRecorder(const NoticeRecorder&) = delete;
    NoticeRecorder& operator=(const NoticeRecorder&) = delete;

    std::vector<std::string> texts;
    std::vector<std::string> readable;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
    static NoticeRecorder* recording_;
    HHOOK hook_;
};
