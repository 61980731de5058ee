#pragma once
// Reading key=value lines of the database files.
#include <string>
#include <vector>

// The values of every entry whose key equals `key` in the lines of `text`, in
// their order. Lines end with CR LF.
std::vector<std::string> FindSettings(const std::string& text, const std::string& key);
// The value of the first such entry, or the empty text.
std::string FindSetting(const std::string& text, const std::string& key);
