/*
 * Holds the code page rules that the archive code reads entry names by, and walks those names one
 * character at a time. The rules live in one shared CodePages record, which CurrentCodePages fills
 * from the system on first use and UseCodePages can replace member by member. CharacterLength asks
 * that record's lead-byte test, and the separator, file name, slash and lower-case helpers all
 * step through text with CharacterLength. That keeps the second byte of a double-byte character
 * from being read as a slash, backslash or capital. Utf8ToUnicode stands apart and decodes UTF-8
 * to UTF-16 by hand.
 */
#include "archive/CodePage.h"

namespace {

CodePages gCodePages;  // filled at first use

}  // namespace

void UseCodePages(const CodePages& pages) {
    CodePages system = SystemCodePages();
    gCodePages.isLeadByte = pages.isLeadByte ? pages.isLeadByte : system.isLeadByte;
    gCodePages.oemToUnicode = pages.oemToUnicode ? pages.oemToUnicode : system.oemToUnicode;
    gCodePages.unicodeToAnsi = pages.unicodeToAnsi ? pages.unicodeToAnsi : system.unicodeToAnsi;
}

const CodePages& CurrentCodePages() {
    // A null lead-byte test means nothing has been put in place yet.
    if (!gCodePages.isLeadByte) UseCodePages({});
    return gCodePages;
}

bool Utf8ToUnicode(std::string_view utf8, std::u16string& text) {
    text.clear();
    bool wellFormed = true;
    for (size_t at = 0; at < utf8.size();) {
        auto lead = static_cast<unsigned char>(utf8[at]);
        // Bytes that follow the lead byte; 4 when it is none.
        size_t more = lead < 0x80 ? 0 : lead < 0xC0 ? 4 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : lead < 0xF8 ? 3 : 4;
        static const char32_t kLowest[] = {0, 0x80, 0x800, 0x10000};  // the least each length may carry
        // A sequence cut short by the end of the text, or a byte that cannot lead, gets the mark
        // 0xFFFFFFFF. Otherwise the lead keeps only its payload bits: 0x1F, 0x0F or 0x07 for 1, 2
        // or 3 more bytes.
        char32_t code = more > 3 || more >= utf8.size() - at ? 0xFFFFFFFF : more == 0 ? lead : lead & (0x3F >> more);
        for (size_t k = 1; k <= more && code != 0xFFFFFFFF; ++k) {
            auto next = static_cast<unsigned char>(utf8[at + k]);
            // Each following byte must have the form 10xxxxxx and adds six bits: C3 A9 gives 0x03
            // << 6 | 0x29 = 0xE9.
            code = (next & 0xC0) == 0x80 ? code << 6 | (next & 0x3F) : 0xFFFFFFFF;
        }
        // Overlong forms, surrogates and code points past Unicode's last are no UTF-8 either.
        if (code == 0xFFFFFFFF || code < kLowest[more] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            text += u'?';
            wellFormed = false;
            // Only the lead byte is skipped, and decoding starts again at the next byte, so C0 80
            // yields two '?' characters.
            ++at;
            continue;
        }
        // Past 0xFFFF a code point becomes a surrogate pair: for U+1F600, subtracting 0x10000
        // leaves 0xF600, which gives 0xD83D and 0xDE00.
        if (code >= 0x10000) {
            text += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            text += static_cast<char16_t>(code);
        }
        at += more + 1;
    }
    return wellFormed;
}

size_t CharacterLength(std::string_view text, size_t at) {
    // A lead byte in the last position has no second byte, so it counts as one.
    if (at + 1 >= text.size()) return 1;
    // No code page has a lead byte below 0x80: ASCII is always a character of its own.
    auto byte = static_cast<unsigned char>(text[at]);
    return byte >= 0x80 && CurrentCodePages().isLeadByte(byte) ? 2 : 1;
}

size_t LastSeparator(std::string_view text) {
    size_t last = std::string_view::npos;
    for (size_t at = 0; at < text.size(); at += CharacterLength(text, at))
        if (text[at] == '/' || text[at] == '\\') last = at;
    return last;
}

bool EndsWithSeparator(std::string_view text) {
    size_t last = LastSeparator(text);
    return last != std::string_view::npos && last + 1 == text.size();
}

std::string_view FileNamePart(std::string_view text) {
    size_t last = LastSeparator(text);
    return last == std::string_view::npos ? text : text.substr(last + 1);
}

std::string WithSmallAsciiLetters(std::string_view text) {
    std::string small(text);
    for (size_t at = 0; at < small.size(); at += CharacterLength(small, at))
        if (small[at] >= 'A' && small[at] <= 'Z') small[at] = static_cast<char>(small[at] - 'A' + 'a');
    return small;
}

std::string WithSlashes(std::string_view text) {
    std::string turned(text);
    for (size_t at = 0; at < turned.size(); at += CharacterLength(turned, at))
        if (turned[at] == '\\') turned[at] = '/';
    return turned;
}
