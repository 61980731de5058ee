#include "database/Settings.h"

#include "platform/Text.h"

namespace {

bool IsComment(std::string_view line) { return line[0] == '\'' || line.substr(0, 2) == "//"; }

}  // namespace

std::string FindSetting(const std::string& text, const std::string& key) {
    for (std::string_view rawLine : CrLfLines(text)) {
        std::string_view line = TrimSpaces(rawLine);
        if (line.empty() || IsComment(line)) continue;
        // A line without "=" is an entry with an empty value.
        std::size_t equals = line.find('=');
        if (line.substr(0, equals) == key)
            return equals == std::string_view::npos ? std::string() : std::string(line.substr(equals + 1));
    }
    return {};
}
