#pragma once
// The program keeps its own texts in the ANSI code page, as the game and its
// files do. A package the player opens may lie in any folder, though, so its
// path is kept in UTF-8 and made UTF-16 at each system call that opens it; the
// messages that name a package are UTF-8 too, shown by the system's wide calls.
#include <string>
#include <string_view>

std::wstring WideFromUtf8(std::string_view text);
// False when the text holds half of a surrogate pair, which a file name may
// hold but UTF-8 cannot.
bool Utf8FromWide(std::wstring_view text, std::string& utf8);
// The text for a message: a broken character as U+FFFD.
std::string Utf8ForShowing(std::wstring_view text);
std::string Utf8FromAnsi(std::string_view text);
std::wstring WideFromAnsi(std::string_view text);
// The text in the ANSI code page exactly; false when a character has no exact
// counterpart there (best fit would turn "Ł" into "L", a fullwidth quote into a real one).
bool AnsiFromWide(std::wstring_view text, std::string& ansi);

// A text in the ANSI code page that quotes `utf8Piece` as it was given (the
// extractor's problems quote the package's path so): UTF-8 throughout.
std::string Utf8FromAnsiQuoting(std::string_view text, std::string_view utf8Piece);

// The form of a path that the wide file calls open at any length: a full
// path of MAX_PATH characters or more gets the "\\?\" prefix ("\\?\UNC\" for
// a share); a shorter one, one that has a prefix already and one that is not
// full (relative, or on a drive's current folder) stay as they are.
std::wstring ExtendedLengthPath(std::wstring_view path);

// A package's UTF-8 path as the wide file calls take it: its full form
// (a long path is not read relative to anything) with the prefix when long.
std::wstring SystemPath(const std::string& utf8Path);

// A package's full path, in UTF-8, the wide GetFullPathNameW's answer: no
// length limit, unlike the ANSI call. Empty when the system refuses the path.
std::string FullPath(const std::string& utf8Path);
