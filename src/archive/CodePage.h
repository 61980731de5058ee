#pragma once
// Entry names are bytes in the system's ANSI code page. In a double-byte code
// page (Japanese, Chinese, Korean) a lead byte and the byte after it make one
// character, and that second byte may be 0x5C, the backslash, or another ASCII
// character: names are walked by character, never split at a byte.
#include <cstddef>
#include <string>
#include <string_view>

// True when the byte begins a two-byte character.
using LeadByteTest = bool (*)(unsigned char byte);

// The system's test: Windows' own for its ANSI code page in the program; in
// the native build every character is one byte.
LeadByteTest SystemLeadByteTest();
// Puts another code page's rules in place (tests); nullptr brings back the system's.
void UseLeadByteTest(LeadByteTest test);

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
