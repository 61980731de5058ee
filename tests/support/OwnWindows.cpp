/*
 * Finds the calling thread's first top-level window whose caption matches exactly, by enumerating
 * only that thread's windows.
 */
#include "support/OwnWindows.h"

#include <cstring>

namespace {

struct Search {
    const char* caption;
    HWND found;
};

BOOL CALLBACK Match(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<Search*>(lParam);
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    if (std::strcmp(text, search->caption) != 0) return TRUE;
    search->found = window;
    // Returning FALSE stops the enumeration at the first match.
    return FALSE;
}

}  // namespace

HWND OwnWindowWithCaption(const char* caption) {
    Search search{caption, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), Match, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
