#include "archive/EntryNames.h"

#include <algorithm>
#include <cctype>

#include <zlib.h>

#include "archive/CodePage.h"

namespace {

constexpr uint16_t kUtf8Flag = 0x0800;
constexpr uint8_t kUnicodePathVersion = 1;
constexpr size_t kUnicodePathHeader = 5;  // its version and the CRC of the name it was made from

enum Host { kFat = 0, kHpfs = 6, kNtfs = 11 };

// The UTF-8 name of a Unicode Path block, when it was made from the stored name
// itself: a program that renamed the entry later left the block behind.
bool UnicodePathStands(const StoredName& stored) {
    std::string_view block = stored.unicodePath;
    if (block.size() < kUnicodePathHeader || static_cast<uint8_t>(block[0]) != kUnicodePathVersion) return false;
    uint32_t crc = 0;
    for (int k = 4; k >= 1; --k) crc = crc << 8 | static_cast<uint8_t>(block[static_cast<size_t>(k)]);
    auto bytes = reinterpret_cast<const Bytef*>(stored.bytes.data());
    return crc == crc32(crc32(0, nullptr, 0), bytes, static_cast<uInt>(stored.bytes.size()));
}

// Info-ZIP's rule. PKZIP for Windows 2.5, 2.6 and 4.0 marked its entries as
// made on FAT yet stored ANSI names; they are known by their Unix attributes.
bool InOemCodePage(const StoredName& stored) {
    int host = stored.madeBy >> 8, version = stored.madeBy & 0xFF;
    bool unixAttributes = (stored.externalAttributes >> 16) != 0;
    switch (host) {
    case kFat: return !(unixAttributes && (version == 25 || version == 26 || version == 40));
    case kHpfs: return true;
    case kNtfs: return version == 50;
    default: return false;
    }
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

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

// `lost` says why a '?' may stand for a character of the name.
std::string PartRefusal(std::string_view part, std::string_view lost) {
    if (part.empty()) return "it holds an empty folder name";
    if (part == "..") return "it climbs out of the extraction folder";
    if (part.back() == '.' || part.back() == ' ') return "a part of it ends with a dot or a space";
    if (HoldsCharacter(part, ":")) return "it holds a ':' (a drive or a stream)";
    if (!lost.empty() && HoldsCharacter(part, "?")) return std::string(lost);
    if (HoldsCharacter(part, "<>\"|?*")) return "it holds a character Windows reserves";
    if (IsDeviceName(part)) return "it names a device (" + std::string(part) + ")";
    if (part.size() > 255) return "a part of it is longer than Windows allows";
    return {};
}

// A part's own refusal, or a character in it that Windows would not keep.
std::string WrittenPartRefusal(std::string_view part, std::string_view lost) {
    if (part.find('\0') != std::string_view::npos) return "it holds a NUL character";
    if (std::any_of(part.begin(), part.end(), IsControl)) return "it holds a control character";
    return PartRefusal(part, lost);
}

// The part of the name from `start` up to the next separator or the end,
// walked by character.
std::string_view PartFrom(std::string_view name, size_t start) {
    size_t at = start;
    while (at < name.size() && !IsSeparator(name[at])) at += CharacterLength(name, at);
    return name.substr(start, at - start);
}

}  // namespace

std::string AnsiEntryName(const StoredName& stored, std::string_view& lostCharacters) {
    lostCharacters = {};
    bool utf8 = (stored.flags & kUtf8Flag) != 0;
    std::string_view name = stored.bytes;
    if (!utf8 && UnicodePathStands(stored)) {
        utf8 = true;
        name = stored.unicodePath.substr(kUnicodePathHeader);
    }
    if (!utf8 && !InOemCodePage(stored)) return std::string(name);
    // ASCII reads the same in every code page a name can be in.
    if (IsAscii(name)) return std::string(name);
    std::u16string text;
    if (!utf8)
        text = CurrentCodePages().oemToUnicode(name);
    else if (!Utf8ToUnicode(name, text))
        lostCharacters = "its name is marked as UTF-8 but is not";
    std::string ansi;
    if (!CurrentCodePages().unicodeToAnsi(text, ansi) && lostCharacters.empty())
        lostCharacters = "its name holds a character that the system's ANSI code page cannot hold";
    return ansi;
}

std::string EntryNameRefusal(std::string_view name, bool useFolderNames, std::vector<std::string>& parts,
                             std::string_view lostCharacters) {
    parts.clear();
    if (name.empty()) return "it has no name";
    bool folder = EndsWithSeparator(name);
    if (!useFolderNames) {
        if (folder) return {};  // nothing of it is written
        std::string_view fileName = FileNamePart(name);
        std::string refusal = WrittenPartRefusal(fileName, lostCharacters);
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
        std::string refusal = PartRefusal(part, lostCharacters);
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
