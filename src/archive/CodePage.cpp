#include "archive/CodePage.h"

namespace {

LeadByteTest gLeadByteTest = nullptr;

LeadByteTest CurrentTest() {
    if (!gLeadByteTest) gLeadByteTest = SystemLeadByteTest();
    return gLeadByteTest;
}

}  // namespace

void UseLeadByteTest(LeadByteTest test) { gLeadByteTest = test; }

size_t CharacterLength(std::string_view text, size_t at) {
    if (at + 1 >= text.size()) return 1;
    // No code page has a lead byte below 0x80: ASCII is always a character of its own.
    auto byte = static_cast<unsigned char>(text[at]);
    return byte >= 0x80 && CurrentTest()(byte) ? 2 : 1;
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

std::string WithSlashes(std::string_view text) {
    std::string turned(text);
    for (size_t at = 0; at < turned.size(); at += CharacterLength(turned, at))
        if (turned[at] == '\\') turned[at] = '/';
    return turned;
}
