#include "archive/EntryNames.h"

#include <algorithm>
#include <cctype>

#include "archive/CodePage.h"

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool IsControl(char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// True when a character of the text is one of `set`. The second byte of a
// double-byte character may equal one of them, yet it is not that character.
bool HoldsCharacter(std::string_view text, std::string_view set) {
    for (size_t at = 0; at < text.size(); at += CharacterLength(text, at))
        if (CharacterLength(text, at) == 1 && set.find(text[at]) != std::string_view::npos) return true;
    return false;
}

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

constexpr size_t kLongestDeviceName = 7;  // "CONOUT$"

// Windows opens a device for these whatever extension follows and whatever
// blanks stand before it; "\xB9\xB2\xB3" are the superscript digits of the ANSI code page.
bool IsDeviceName(std::string_view part) {
    std::string_view stem = part.substr(0, part.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
    if (stem.size() > kLongestDeviceName) return false;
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
    if (HoldsCharacter(part, ":")) return "it holds a ':' (a drive or a stream)";
    if (HoldsCharacter(part, "<>\"|?*")) return "it holds a character Windows reserves";
    if (IsDeviceName(part)) return "it names a device (" + std::string(part) + ")";
    if (part.size() > 255) return "a part of it is longer than Windows allows";
    return {};
}

// A part's own refusal, or a character in it that Windows would not keep.
std::string WrittenPartRefusal(std::string_view part) {
    if (part.find('\0') != std::string_view::npos) return "it holds a NUL character";
    if (std::any_of(part.begin(), part.end(), IsControl)) return "it holds a control character";
    return PartRefusal(part);
}

// The part of the name from `start` up to the next separator or the end,
// walked by character.
std::string_view PartFrom(std::string_view name, size_t start) {
    size_t at = start;
    while (at < name.size() && !IsSeparator(name[at])) at += CharacterLength(name, at);
    return name.substr(start, at - start);
}

}  // namespace

std::string EntryNameRefusal(std::string_view name, bool useFolderNames, std::vector<std::string>& parts) {
    parts.clear();
    if (name.empty()) return "it has no name";
    bool folder = EndsWithSeparator(name);
    if (!useFolderNames) {
        if (folder) return {};  // nothing of it is written
        std::string_view fileName = FileNamePart(name);
        std::string refusal = WrittenPartRefusal(fileName);
        if (refusal.empty()) parts.emplace_back(fileName);
        return refusal;
    }
    if (name.find('\0') != std::string_view::npos) return "it holds a NUL character";
    if (std::any_of(name.begin(), name.end(), IsControl)) return "it holds a control character";
    if (IsSeparator(name.front())) return "it is an absolute path";
    if (name.size() >= 2 && name[1] == ':') return "it starts with a drive letter";
    if (folder) name.remove_suffix(1);  // a folder entry's own mark
    for (size_t start = 0; start <= name.size();) {
        std::string_view part = PartFrom(name, start);
        std::string refusal = PartRefusal(part);
        if (!refusal.empty()) {
            parts.clear();
            return refusal;
        }
        parts.emplace_back(part);
        start += part.size() + 1;  // past the separator
    }
    return {};
}

std::string PrintableName(std::string_view name) {
    size_t length = 0;
    for (size_t next; length < name.size() && (next = length + CharacterLength(name, length)) <= 1024;)
        length = next;
    std::string shown(name.substr(0, length));
    std::replace_if(shown.begin(), shown.end(), IsControl, '?');
    if (name.size() > shown.size()) shown += "...";
    return shown;
}
