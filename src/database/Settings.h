#pragma once
// Reading key=value lines of the database files.
#include <string>

// The value of the first entry whose key equals `key` in the lines of `text`,
// or the empty text. Lines end with CR LF.
std::string FindSetting(const std::string& text, const std::string& key);
