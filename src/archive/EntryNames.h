#pragma once
// Entry names come from downloaded archives. A name is written only when it
// stays inside the extraction folder and Windows would create exactly that
// name: no absolute paths, drive letters or "..", no device names, streams,
// reserved or control characters, and no trailing dots or spaces. Only the
// parts that are written are checked: without folder names, the file name alone.
// Names are walked by character in the system's ANSI code page (CodePage.h),
// into which they are first turned from the code page the archive stores them in.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// An entry's name as the archive stores it, and what says which code page it is in.
struct StoredName {
    std::string_view bytes;
    uint16_t flags = 0;               // bit 11: the name is UTF-8
    uint16_t madeBy = 0;              // the writer's system in the high byte, its version in the low
    uint32_t externalAttributes = 0;  // Unix attributes, when any, in the high half
    std::string_view unicodePath;     // the data of an Info-ZIP Unicode Path extra block, if any
};

// The name in the system's ANSI code page: from UTF-8 when the flag says so, or
// when a Unicode Path block was made from this very name (its CRC matches);
// else from the OEM code page when the writer's system stores names so (DOS,
// OS/2, PKZIP 5.0 on NTFS, as Info-ZIP reads them); else the bytes as they are.
// A character that is no UTF-8 where it should be, or that the ANSI code page
// cannot hold, is '?' in the name, and `lostCharacters` says which it was (a text
// that lasts as long as the program).
std::string AnsiEntryName(const StoredName& stored, std::string_view& lostCharacters);

// Empty when the name may be written, else why not. On success `parts` holds
// what is written: with folder names, the folder names and, last, the file name
// (none for a folder entry's slash); without, the file name alone (nothing for
// a folder entry). `lostCharacters`, from AnsiEntryName, refuses a written part that holds a '?'.
std::string EntryNameRefusal(std::string_view name, bool useFolderNames, std::vector<std::string>& parts,
                             std::string_view lostCharacters = {});

// The name as it can be shown in a message: control characters become '?',
// and a name too long for a message is cut between two characters.
std::string PrintableName(std::string_view name);
