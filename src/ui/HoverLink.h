#pragma once
// A link label underlined while the pointer is over it. The pointer leaves it
// over the window or the labels around it, which tell their pointer moves
// themselves (SS_NOTIFY); the window passes its own on (PointerOver).
#include <windows.h>

#include <initializer_list>
#include <vector>

class HoverLink {
public:
    // `link` shows `normal`, or `underlined` under the pointer; `around` are
    // the labels beside it, whose pointer moves take the underline away.
    void Attach(HWND link, HFONT normal, HFONT underlined, std::initializer_list<HWND> around);
    // The pointer moved over `control`: the link, one of the labels around
    // it, or the window, which takes the underline away.
    void PointerOver(HWND control);

private:
    void SetUnderlined(bool underlined);

    HWND link_ = nullptr;
    HFONT normal_ = nullptr, underlined_ = nullptr;
    bool isUnderlined_ = false;
};
