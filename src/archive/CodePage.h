#pragma once
// Entry names are bytes in the system's ANSI code page. In a double-byte code
// page (Japanese, Chinese, Korean) a lead byte and the byte after it make one
// character, and that second byte may be 0x5C, the backslash, or another ASCII
// character: names are walked by character, never split at a byte.
// Archives store names in UTF-8 or in the OEM code page of DOS as well; those
// are turned into the ANSI code page through Unicode, by the system's tables.
#include <cstddef>
#include <string>
#include <string_view>

// True when the byte begins a two-byte character.
using LeadByteTest = bool (*)(unsigned char byte);
// The OEM code page's text in UTF-16; every byte stands for a character.
using OemToUnicode = std::u16string (*)(std::string_view oem);
// The text in the ANSI code page, or false when a character has no place
// there; it is then '?' in `ansi`. A look-alike never stands in for a
// character: a full-width slash must not become a separator.
using UnicodeToAnsi = bool (*)(std::u16string_view text, std::string& ansi);

struct CodePages {
    LeadByteTest isLeadByte = nullptr;  // of the ANSI code page
    OemToUnicode oemToUnicode = nullptr;
    UnicodeToAnsi unicodeToAnsi = nullptr;
};

// The system's rules: Windows' own for its ANSI and OEM code pages in the
// program; in the native build both are ISO 8859-1, one byte per character.
CodePages SystemCodePages();
// Puts another system's rules in place (tests); members left empty are the
// system's, so UseCodePages({}) brings back the system's alone.
void UseCodePages(const CodePages& pages);
const CodePages& CurrentCodePages();

// The UTF-8 text in UTF-16; false when it is not well-formed UTF-8, and each
// byte that begins no character is then '?' in `text`.
bool Utf8ToUnicode(std::string_view utf8, std::u16string& text);

// Bytes of the character that begins at `at`: 2 for a lead byte with a byte after it, else 1.
size_t CharacterLength(std::string_view text, size_t at);
// Where the last '/' or '\' that is a character of its own stands, or npos.
size_t LastSeparator(std::string_view text);
// True when the last character is a separator: a folder entry's name.
bool EndsWithSeparator(std::string_view text);
// The text after its last separator, or all of it.
std::string_view FileNamePart(std::string_view text);
// Every backslash of the text that is a character of its own turned into a slash.
std::string WithSlashes(std::string_view text);
// The text with its ASCII capitals made small, walked by character: a second
// byte of a double-byte character stays as it is.
std::string WithSmallAsciiLetters(std::string_view text);
