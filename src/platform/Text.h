#pragma once
// The text rules of the program's file formats: lines end with CR LF, the blank
// that is trimmed is the space, and letters are compared as ASCII.
#include <string>
#include <string_view>
#include <vector>

// The pieces between CR LF pairs, the last piece included (empty after a final
// CR LF); a lone CR or LF stays inside its piece. The empty text is one empty piece.
std::vector<std::string_view> SplitAtCrLf(std::string_view text);

// The lines of a text whose every line ends with CR LF (the last may lack it):
// a final CR LF starts no further line, and the empty text has no lines.
std::vector<std::string_view> CrLfLines(std::string_view text);

// The text without the spaces at its ends; tabs and other blanks stay.
std::string_view TrimSpaces(std::string_view text);

// A to Z made a to z; every other byte stays as it is, whatever the locale.
std::string AsciiLower(std::string text);

// The text as one line of a file: with CR LF after it.
std::string Line(const std::string& text);
// True when the name is `suffix` after at least one character of its own
// (".vantrell-old" alone names no folder's copy).
bool HasSuffix(const std::string& name, const std::string& suffix);
// 0 to 9 only, whatever the locale.
bool IsDigit(char c);
// The folder path ending with exactly the one backslash it had or is given.
std::string WithTrailingBackslash(const std::string& folder);
// A path (without a trailing backslash) cut after its last backslash: the
// folder it is in, with that backslash ("." when it has none), and its name.
std::string ParentFolder(const std::string& path);
std::string EntryName(const std::string& path);
