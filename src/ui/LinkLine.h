#pragma once
// A text with a link in it, as one control: the system's text functions draw
// each line of it in one go, as DrawText draws it, so the letters of the link
// and of the words around it stand where the font puts them and the blanks
// around the link are the font's own. The text wraps at its blanks (never
// inside the link) in the control's width.
//
// The link is pure blue, underlined while the pointer is over it. Elsewhere
// the control lets the pointer through to its window, which takes the
// underline away (PointerLeftLink) when the pointer moves over it. The
// pointer keeps its shape. A click on the link, or Enter or Space while the
// control has the focus (Tab reaches it; a focus rectangle shows around the
// link), sends the window WM_COMMAND with STN_CLICKED, as a notifying label
// does. The window's answer to WM_CTLCOLORSTATIC gives the background and the
// colour of the other words; a disabled control draws all of it grey.
#include <windows.h>

#include <string>

// The window class of these controls, known once RegisterLinkLineClass has run.
inline constexpr char kLinkLineClass[] = "VantrellLinkLine";
void RegisterLinkLineClass();

// Makes the first `link` in the control's text its link.
void MarkLink(HWND line, const std::string& link);
// The pointer moved over the control's window (or a control that lets it
// through), away from the link: the link is no longer underlined.
void PointerLeftLink(HWND line);
// True when `point`, in the client coordinates of the control's window, lies on the link as drawn.
bool IsOnLink(HWND line, POINT point);
