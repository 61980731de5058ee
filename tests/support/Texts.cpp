/*
 * Helpers that read and drive window controls and compare texts in tests.
 */
#include "support/Texts.h"

#include <commctrl.h>

#include <cctype>

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

int LineCount(const std::string& text) {
    int lines = 0;
    // Counts only CR LF pairs: "a\r\nb\r\n" gives 2, and a last line without an end is not
    // counted.
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
    return lines;
}

std::string TextOf(HWND window) {
    // One extra char holds the terminator; the string is then cut to the count actually copied.
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

void SelectListRow(HWND list, int row) {
    LVITEMA state{};
    state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
}
