#pragma once
// Entry names come from downloaded archives. A name is written only when it
// stays inside the extraction folder and Windows would create exactly that
// name: no absolute paths, drive letters or "..", no device names, streams,
// reserved or control characters, and no trailing dots or spaces. Only the
// parts that are written are checked: without folder names, the file name alone.
// Names are walked by character in the system's ANSI code page (CodePage.h).
#include <string>
#include <string_view>
#include <vector>

// Empty when the name may be written, else why not. On success `parts` holds
// what is written: with folder names, the folder names and, last, the file name
// (none for a folder entry's slash); without, the file name alone (nothing for
// a folder entry).
std::string EntryNameRefusal(std::string_view name, bool useFolderNames, std::vector<std::string>& parts);

// The name as it can be shown in a message: control characters become '?',
// and a name too long for a message is cut between two characters.
std::string PrintableName(std::string_view name);
