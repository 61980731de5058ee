/*
 * Scans the CR LF lines of a database file for key=value entries, after trimming each line,
 * skipping empty lines and lines starting with ' or //.
 */
#include "database/Settings.h"

#include "platform/Text.h"

namespace {

bool IsComment(std::string_view line) { return line[0] == '\'' || line.substr(0, 2) == "//"; }

}  // namespace

std::vector<std::string> FindSettings(const std::string& text, const std::string& key) {
    std::vector<std::string> values;
    for (std::string_view rawLine : CrLfLines(text)) {
        std::string_view line = TrimSpaces(rawLine);
        if (line.empty() || IsComment(line)) continue;
        // A line without "=" is an entry with an empty value.
        std::size_t equals = line.find('=');
        // Keys match exactly, case included; without '=' substr(0, npos) is the whole line, so a
        // bare "ph3" matches key "ph3" with an empty value.
        if (line.substr(0, equals) == key)
            values.emplace_back(equals == std::string_view::npos ? std::string_view() : line.substr(equals + 1));
    }
    return values;
}

std::string FindSetting(const std::string& text, const std::string& key) {
    std::vector<std::string> values = FindSettings(text, key);
    return values.empty() ? std::string() : values.front();
}
