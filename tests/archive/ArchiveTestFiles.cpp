/*
 * Helpers for the archive tests: scratch folders that delete themselves, listing, reading and
 * writing files, locating fixtures, and building RAR numbers and a small RAR 4 archive byte by
 * byte. JapaneseCodePage and WesternCodePages hand replacement rules to UseCodePages in their
 * constructors. Their destructors pass an empty CodePages, so the replacement holds only for the
 * object's scope. The western object also converts text in both directions, using the OEM and ANSI
 * tables defined here.
 */
#include "ArchiveTestFiles.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "archive/CodePage.h"

namespace fs = std::filesystem;

namespace {

#if defined(_WIN32)
// Join uses this separator when it converts the '/' in relative paths.
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

}  // namespace

ScratchFolder::ScratchFolder() {
    // The counter is shared by every ScratchFolder in the process, and it is atomic. Two folders
    // made within the same clock tick therefore still get different names.
    static std::atomic<int> counter{0};
    // The steady clock's tick count keeps folder names apart between runs, and the counter keeps
    // them apart within one run.
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    fs::path root = fs::temp_directory_path() /
                    ("vantrell-archive-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    fs::create_directories(root);
    root_ = root.string();
}

ScratchFolder::~ScratchFolder() {
    // This overload of remove_all reports failure through the error code instead of throwing, so a
    // folder that cannot be removed does not throw out of the destructor.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

// On Windows, Join("C:\\t", "out/a") gives "C:\\t\\out\\a". A folder that already ends in the
// separator gets no second one. An empty folder gets no separator, so the result is the relative
// path alone.
std::string ScratchFolder::Join(const std::string& folder, const std::string& relative) {
    std::string path = folder;
    if (!path.empty() && path.back() != kSeparator) path += kSeparator;
    // Only '/' is converted, so on Windows a relative path may mix both separators and still come
    // out uniform.
    for (char c : relative) path += c == '/' ? kSeparator : c;
    return path;
}

namespace {

// The folders flag chooses between directories and regular files. Paths are relative to the folder
// and written with '/', whatever the platform.
std::vector<std::string> PathsUnder(const std::string& folder, bool folders) {
    std::vector<std::string> paths;
    // A folder that does not exist gives an empty list, which a test can compare with an expected
    // empty list.
    if (!fs::exists(folder)) return paths;
    for (const auto& item : fs::recursive_directory_iterator(folder))
        if (folders ? item.is_directory() : item.is_regular_file())
            paths.push_back(fs::relative(item.path(), folder).generic_string());
    // Sorting makes the result independent of the iteration order, so it can be compared with an
    // ordered matcher such as ElementsAre.
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace

std::vector<std::string> FilesUnder(const std::string& folder) { return PathsUnder(folder, false); }

std::vector<std::string> FoldersUnder(const std::string& folder) { return PathsUnder(folder, true); }

std::string ReadWhole(const std::string& path) {
    // Binary mode keeps the bytes unchanged, with no newline translation, on Windows as on Unix.
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

void WriteWhole(const std::string& path, const std::string& content) {
    std::ofstream file(path, std::ios::binary);
    file << content;
}

std::string Fixture(const std::string& name) {
    const char* folder = std::getenv("VANTRELL_FIXTURES");
    // When the variable is missing, the failure is recorded but the function goes on, and the path
    // becomes "/" followed by the name.
    if (!folder) ADD_FAILURE() << "VANTRELL_FIXTURES is not set";
    std::string path = std::string(folder ? folder : "") + "/" + name;
#if defined(_WIN32)
    // The tests get the Unix path; Wine shows the Unix root as drive Z:.
    std::replace(path.begin(), path.end(), '/', '\\');
    path = "Z:" + path;
#endif
    return path;
}

JapaneseCodePage::JapaneseCodePage() {
    CodePages japanese;
    // Only isLeadByte is set, so every other member of CodePages keeps its default.
    japanese.isLeadByte = [](unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); };
    UseCodePages(japanese);
}

// Passing an empty CodePages ends the replacement, as the single-byte test in EntryNamesTest does
// by hand.
JapaneseCodePage::~JapaneseCodePage() { UseCodePages({}); }

namespace {

// The characters of bytes 0x80 to 0xFF.
const char16_t kOem437[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
const char16_t kOem850[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};
// Of bytes 0x80 to 0x9F; from 0xA0 on, byte and character are the same number.
// Windows gives the five bytes without a character their own number.
const char16_t kAnsi1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039,
    0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Bytes below 0x80 become the same number. A byte at 0x80 or above is looked up at index byte −
// 0x80, so every byte has a character.
std::u16string OemText(std::string_view oem, const char16_t (&high)[128]) {
    std::u16string text;
    for (char c : oem) {
        auto byte = static_cast<unsigned char>(c);
        text += byte < 0x80 ? char16_t{byte} : high[byte - 0x80];
    }
    return text;
}

// ansi is cleared first. The function returns false once any character had to be written as '?',
// and the text still goes on to the end.
bool AnsiText(std::u16string_view text, std::string& ansi) {
    ansi.clear();
    bool held = true;
    for (char16_t c : text) {
        // A character found at index i of the table becomes byte 0x80 + i.
        const char16_t* special = std::find(std::begin(kAnsi1252), std::end(kAnsi1252), c);
        // Characters below 0x80, and from 0xA0 to 0xFF, are written as the same byte. Characters
        // from 0x80 to 0x9F reach the table lookup instead.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            ansi += static_cast<char>(c);
        } else if (special != std::end(kAnsi1252)) {
            ansi += static_cast<char>(0x80 + (special - std::begin(kAnsi1252)));
        } else if (c < 0xDC00 || c > 0xDFFF) {  // a pair of surrogates is one character
            ansi += '?';
            held = false;
        }
    }
    return held;
}

}  // namespace

// An oem of 850 selects the 850 table, and any other number selects 437.
WesternCodePages::WesternCodePages(int oem) {
    CodePages western;
    // Western code pages have no lead bytes, so every byte is a character of its own.
    western.isLeadByte = [](unsigned char) { return false; };
    western.oemToUnicode = oem == 850 ? OemToUnicode([](std::string_view text) { return OemText(text, kOem850); })
                                      : OemToUnicode([](std::string_view text) { return OemText(text, kOem437); });
    western.unicodeToAnsi = AnsiText;
    UseCodePages(western);
}

WesternCodePages::~WesternCodePages() { UseCodePages({}); }

// Writes the low count bytes of value, lowest first: Little(0x1234, 2) is "\x34\x12". Bytes past
// the eighth are zero.
std::string Little(uint64_t value, int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += static_cast<char>(value >> (8 * i));
    return bytes;
}

std::string Vint(uint64_t value) {
    std::string bytes;
    // Seven bits go into each byte, lowest first, with 0x80 set on every byte but the last. For
    // 300 (0x12C) the bytes are 0xAC then 0x02.
    for (; value >= 0x80; value >>= 7) bytes += static_cast<char>(value | 0x80);
    return bytes + static_cast<char>(value);
}

uint32_t Crc(const std::string& bytes) {
    // This is zlib's CRC-32 started from 0, over the whole string.
    return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

namespace {

// The size counts the seven header bytes (two of CRC, one of type, two of flags, two of size) plus
// the body. The header CRC is the low 16 bits of the CRC-32 taken over everything after the CRC
// field.
std::string Rar4Block(uint8_t type, uint16_t flags, const std::string& body) {
    std::string block = Little(type, 1) + Little(flags, 2) + Little(7 + body.size(), 2) + body;
    return Little(Crc(block) & 0xffff, 2) + block;
}

}  // namespace

// Both leading four-byte fields of the sub header carry the comment's length, and a later field
// its CRC. The two-byte name lengths, 3 and 5, match "CMT" and "a.txt".
std::string Rar4WithStoredComment(const std::string& comment) {
    std::string sub = Little(comment.size(), 4) + Little(comment.size(), 4) + Little(2, 1) + Little(Crc(comment), 4) +
                      Little(0, 4) + Little(29, 1) + Little(0x30, 1) + Little(3, 2) + Little(0, 4) + "CMT";
    std::string file = Little(2, 4) + Little(2, 4) + Little(2, 1) + Little(Crc("hi"), 4) + Little(0x00210000, 4) +
                       Little(29, 1) + Little(0x30, 1) + Little(5, 2) + Little(0x20, 4) + "a.txt";
    // The order is the seven-byte signature, a 0x73 block of six zero bytes, the 0x7a block
    // followed by the raw comment, the 0x74 file block followed by its two data bytes "hi", and a
    // closing 0x7b block.
    return std::string("Rar!\x1a\x07\x00", 7) + Rar4Block(0x73, 0, std::string(6, '\0')) +
           Rar4Block(0x7a, 0x8000, sub) + comment + Rar4Block(0x74, 0x8000, file) + "hi" + Rar4Block(0x7b, 0x4000, "");
}
