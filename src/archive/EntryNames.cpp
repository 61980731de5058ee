#include "archive/EntryNames.h"

#include <algorithm>
#include <cctype>

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool IsControl(char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// Windows opens a device for these whatever extension follows and whatever
// blanks stand before it; "\xB9\xB2\xB3" are the superscript digits of the ANSI code page.
bool IsDeviceName(std::string_view part) {
    std::string_view stem = part.substr(0, part.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
    std::string upper = Upper(stem);
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
    for (const char* device : kDevices)
        if (upper == device) return true;
    if (upper.size() == 4 && (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0)) {
        char digit = upper[3];
        return (digit >= '0' && digit <= '9') || digit == '\xB9' || digit == '\xB2' || digit == '\xB3';
    }
    return false;
}

std::string PartRefusal(std::string_view part) {
    if (part.empty()) return "it holds an empty folder name";
    if (part == "..") return "it climbs out of the extraction folder";
    if (part.back() == '.' || part.back() == ' ') return "a part of it ends with a dot or a space";
    if (part.find(':') != std::string_view::npos) return "it holds a ':' (a drive or a stream)";
    if (part.find_first_of("<>\"|?*") != std::string_view::npos) return "it holds a character Windows reserves";
    if (IsDeviceName(part)) return "it names a device (" + std::string(part) + ")";
    if (part.size() > 255) return "a part of it is longer than Windows allows";
    return {};
}

}  // namespace

std::string EntryNameRefusal(std::string_view name, std::vector<std::string>& parts) {
    parts.clear();
    if (name.empty()) return "it has no name";
    if (name.find('\0') != std::string_view::npos) return "it holds a NUL character";
    if (std::any_of(name.begin(), name.end(), IsControl)) return "it holds a control character";
    if (IsSeparator(name.front())) return "it is an absolute path";
    if (name.size() >= 2 && name[1] == ':') return "it starts with a drive letter";
    if (IsSeparator(name.back())) name.remove_suffix(1);  // a folder entry's own mark
    size_t start = 0;
    while (true) {
        size_t end = start;
        while (end < name.size() && !IsSeparator(name[end])) ++end;
        std::string_view part = name.substr(start, end - start);
        std::string refusal = PartRefusal(part);
        if (!refusal.empty()) {
            parts.clear();
            return refusal;
        }
        parts.emplace_back(part);
        if (end == name.size()) break;
        start = end + 1;
    }
    return {};
}

std::string PrintableName(std::string_view name) {
    std::string shown(name.substr(0, 1024));
    std::replace_if(shown.begin(), shown.end(), IsControl, '?');
    if (name.size() > shown.size()) shown += "...";
    return shown;
}
