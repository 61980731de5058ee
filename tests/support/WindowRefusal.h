#pragma once
// Makes the system refuse to create windows of one class, as it does when it
// runs out of window resources: CreateWindowEx answers nullptr.
#include <windows.h>

#include <string>

class WindowRefusal {
public:
    explicit WindowRefusal(std::string className);
    ~WindowRefusal();
    WindowRefusal(const WindowRefusal&) = delete;
    WindowRefusal& operator=(const WindowRefusal&) = delete;

    int refused = 0;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
    static WindowRefusal* active_;
    std::string className_;
    HHOOK hook_;
};
