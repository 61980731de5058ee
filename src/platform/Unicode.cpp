/*
 * Converts text between UTF-8, UTF-16 and the ANSI code page with MultiByteToWideChar and
 * WideCharToMultiByte: a first call sizes the output and a second fills it. The exact conversions
 * report failure through their bool result, and the others return whatever the system produced, or
 * empty text. Long paths are turned into the prefixed form that the wide file calls accept.
 */
#include "platform/Unicode.h"

#include <windows.h>

namespace {

std::wstring Wide(UINT codePage, std::string_view text) {
    if (text.empty()) return {};
    int size = static_cast<int>(text.size());
    int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    std::wstring wide(length > 0 ? length : 0, L'\0');
    if (length > 0) MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
    return wide;
}

bool StartsWith(std::wstring_view text, std::wstring_view start) { return text.substr(0, start.size()) == start; }

bool IsLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

}  // namespace

std::wstring WideFromUtf8(std::string_view text) { return Wide(CP_UTF8, text); }

std::wstring WideFromAnsi(std::string_view text) { return Wide(CP_ACP, text); }

bool Utf8FromWide(std::wstring_view text, std::string& utf8) {
    utf8.clear();
    if (text.empty()) return true;
    int size = static_cast<int>(text.size());
    // WC_ERR_INVALID_CHARS makes the sizing call fail on an unpaired surrogate, so nothing is
    // written and utf8 stays empty.
    int length = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return false;
    utf8.resize(length);
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), size, utf8.data(), length, nullptr, nullptr);
    return true;
}

std::string Utf8ForShowing(std::wstring_view text) {
    if (text.empty()) return {};
    int size = static_cast<int>(text.size());
    int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(length > 0 ? length : 0, '\0');
    if (length > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::string Utf8FromAnsi(std::string_view text) {
    std::string utf8;
    // Every character of the ANSI code page has its UTF-8 form.
    Utf8FromWide(WideFromAnsi(text), utf8);
    return utf8;
}

bool AnsiFromWide(std::wstring_view text, std::string& ansi) {
    ansi.clear();
    if (text.empty()) return true;
    // A UTF-8 code page holds every character and takes neither the flag nor the question.
    bool utf8 = GetACP() == CP_UTF8;
    DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    // Without UTF-8, usedDefault reports that a character fell back to the default character;
    // WC_NO_BEST_FIT_CHARS makes the system use that default instead of a look-alike.
    BOOL* used = utf8 ? nullptr : &usedDefault;
    int size = static_cast<int>(text.size());
    int length = WideCharToMultiByte(CP_ACP, flags, text.data(), size, nullptr, 0, nullptr, used);
    if (length <= 0) {
        // Even on failure the caller gets a placeholder: one '?' for each UTF-16 unit of the
        // input.
        ansi.assign(text.size(), '?');
        return false;
    }
    ansi.resize(length);
    WideCharToMultiByte(CP_ACP, flags, text.data(), size, ansi.data(), length, nullptr, used);
    return !usedDefault;
}

std::string Utf8FromAnsiQuoting(std::string_view text, std::string_view utf8Piece) {
    if (utf8Piece.empty()) return Utf8FromAnsi(text);
    std::string utf8;
    for (std::size_t at = 0;;) {
        // Only the text between occurrences of the piece is converted, and each occurrence is
        // copied unchanged: for "open P failed" with piece P, "open " and " failed" are converted
        // and P is kept as given.
        std::size_t found = text.find(utf8Piece, at);
        utf8 += Utf8FromAnsi(text.substr(at, found == std::string_view::npos ? found : found - at));
        if (found == std::string_view::npos) return utf8;
        utf8 += utf8Piece;
        at = found + utf8Piece.size();
    }
}

std::wstring ExtendedLengthPath(std::wstring_view path) {
    // Paths shorter than MAX_PATH return here, so path[1] and path[2] below are always in range.
    if (path.size() < MAX_PATH || StartsWith(path, L"\\\\?\\") || StartsWith(path, L"\\\\.\\")) return std::wstring(path);
    // A share drops its two leading backslashes: \\server\share\x becomes \\?\UNC\server\share\x.
    if (StartsWith(path, L"\\\\")) return L"\\\\?\\UNC\\" + std::wstring(path.substr(2));
    if (IsLetter(path[0]) && path[1] == L':' && path[2] == L'\\') return L"\\\\?\\" + std::wstring(path);
    return std::wstring(path);
}

namespace {

std::wstring FullWidePath(const std::wstring& path) {
    DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0) return {};
    std::wstring full(length, L'\0');
    // The sizing call counts the terminating NUL and the filling call does not, so the resize
    // trims it.
    full.resize(GetFullPathNameW(path.c_str(), length, full.data(), nullptr));
    return full;
}

}  // namespace

std::wstring SystemPath(const std::string& utf8Path) {
    std::wstring path = WideFromUtf8(utf8Path);
    // A short path, even a relative one, reaches the system unchanged; only a long path is made
    // full first, because the prefix keeps the system from resolving it.
    if (path.size() < MAX_PATH) return path;
    std::wstring full = FullWidePath(path);
    return ExtendedLengthPath(full.empty() ? path : full);
}

std::string FullPath(const std::string& utf8Path) {
    std::string full;
    Utf8FromWide(FullWidePath(WideFromUtf8(utf8Path)), full);
    return full;
}
