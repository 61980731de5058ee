/*
 * Splits, trims, lower-cases and builds text under the CR LF, space and ASCII rules, and cuts
 * backslash paths into folder and name; each helper depends only on its arguments.
 */
#include "platform/Text.h"

std::vector<std::string_view> SplitAtCrLf(std::string_view text) {
    std::vector<std::string_view> pieces;
    for (;;) {
        std::size_t end = text.find("\r\n");
        // With npos as the length, substr takes the whole rest, so the last piece is added before
        // the loop ends: "a", CR LF, "b", CR LF gives "a", "b" and an empty piece.
        pieces.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return pieces;
        text.remove_prefix(end + 2);
    }
}

std::vector<std::string_view> CrLfLines(std::string_view text) {
    std::vector<std::string_view> lines = SplitAtCrLf(text);
    // SplitAtCrLf returns at least one piece, so back() is valid; only a final empty piece is
    // dropped.
    if (lines.back().empty()) lines.pop_back();
    return lines;
}

std::string_view TrimSpaces(std::string_view text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string AsciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string Line(const std::string& text) { return text + "\r\n"; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string WithTrailingBackslash(const std::string& folder) {
    return !folder.empty() && folder.back() == '\\' ? folder : folder + "\\";
}

std::string ParentFolder(const std::string& path) {
    std::size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// With no backslash, npos plus one wraps to zero and the whole path is the name.
std::string EntryName(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

bool HasSuffix(const std::string& name, const std::string& suffix) {
    return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}
