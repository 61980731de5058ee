/*
 * Underlines a link while the pointer is over it. One subclass procedure on the link and on the
 * labels around it reports each of their pointer moves to the HoverLink, whose address travels as
 * the subclass data. The link's font is swapped only when the underline state changes. The object
 * must stay alive while those controls are subclassed.
 */
#include "ui/HoverLink.h"

#include <commctrl.h>

namespace {

LRESULT CALLBACK LabelProc(HWND label, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR link) {
    if (message == WM_MOUSEMOVE) reinterpret_cast<HoverLink*>(link)->PointerOver(label);
    return DefSubclassProc(label, message, wParam, lParam);
}

}  // namespace

void HoverLink::Attach(HWND link, HFONT normal, HFONT underlined, std::initializer_list<HWND> around) {
    link_ = link;
    normal_ = normal;
    underlined_ = underlined;
    // Subclass id 0 with this object as data. The labels around get the same procedure, so a move
    // over them reaches PointerOver with a control other than the link.
    SetWindowSubclass(link, LabelProc, 0, reinterpret_cast<DWORD_PTR>(this));
    for (HWND label : around) SetWindowSubclass(label, LabelProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

void HoverLink::PointerOver(HWND control) { SetUnderlined(control == link_); }

void HoverLink::SetUnderlined(bool underlined) {
    if (isUnderlined_ == underlined) return;
    isUnderlined_ = underlined;
    // TRUE makes the link redraw in its new font at once.
    SendMessageA(link_, WM_SETFONT, reinterpret_cast<WPARAM>(underlined ? underlined_ : normal_), TRUE);
}
