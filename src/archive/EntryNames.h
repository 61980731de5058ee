#pragma once
// Entry names come from downloaded archives. A name is written only when it
// stays inside the extraction folder and Windows would create exactly that
// name: no absolute paths, drive letters or "..", no device names, streams,
// reserved or control characters, and no trailing dots or spaces.
#include <string>
#include <string_view>
#include <vector>

// Empty when the name may be written, else why not. On success `parts` holds
// the folder names and, last, the file name (none for a folder entry's slash).
std::string EntryNameRefusal(std::string_view name, std::vector<std::string>& parts);

// The name as it can be shown in a message: control characters become '?'.
std::string PrintableName(std::string_view name);
