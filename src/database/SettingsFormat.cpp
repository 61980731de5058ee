/*
 * Finds the first entry for a key by walking the text from CR LF to CR LF itself, with its own
 * trimming and comment test, and returns that entry's value or empty text.
 */
#include "database/Settings.h"

namespace {

std::string TrimSpaces(const std::string& line) {
    std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    std::size_t last = line.find_last_not_of(' ');
    // Only ' ' is trimmed, not tabs: "  a=1 " becomes "a=1".
    return line.substr(first, last - first + 1);
}

bool IsComment(const std::string& line) { return line[0] == '\'' || line.compare(0, 2, "//") == 0; }

}  // namespace

std::string FindSetting(const std::string& text, const std::string& key) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        std::string line = TrimSpaces(text.substr(start, end - start));
        // Steps past the CR LF; after the last line, start passes the text's end and the loop
        // stops.
        start = end + 2;
        if (line.empty() || IsComment(line)) continue;
        // A line without "=" is an entry with an empty value.
        std::size_t equals = line.find('=');
        if (line.substr(0, equals) == key) return equals == std::string::npos ? "" : line.substr(equals + 1);
    }
    return {};
}
