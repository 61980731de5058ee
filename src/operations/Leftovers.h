#pragma once
// Folders of ours that became rubbish but could not be deleted then (a file
// in them held open by another program, say): a store folder whose car left
// the car list or whose adding was cut short, or a copy of a game car folder
// beside it. They are listed in kLeftoversFile, so that every start tries
// again, quietly, and a held file never keeps the program from starting.
// The list is replaced whole in one step; it goes once it is empty.
//
//   Vantrell leftovers 1
//   store car01234          a folder under "cardata"
//   game 911t.vantrell-old  a folder under the game's cars folder
#include <optional>
#include <string>
#include <vector>

// In the program's folder.
inline constexpr char kLeftoversFile[] = "vantrell.leftovers";

struct Leftover {
    enum class Place { Store, Game };
    Place place;
    std::string name;
    bool operator==(const Leftover&) const = default;
};

// The file's bytes for a list, and the list in a file's text: lines that are
// not a store folder ("car" and five digits) or a game car folder's copy
// (a plain folder name with ".vantrell-old" or ".vantrell-new") are skipped.
std::string LeftoversText(const std::vector<Leftover>& leftovers);
std::vector<Leftover> ParseLeftovers(const std::string& text);

// The folder's full path.
std::string LeftoverPath(const Leftover& leftover);
// The list in the program's folder; none when it is missing or unreadable.
std::vector<Leftover> ReadLeftovers();

// Deletes the folder if it is there. When that fails, it is listed for the
// next start and the failure's text (naming the file and the system's
// reason) is answered; nothing when the folder is gone.
std::optional<std::string> DeleteOrLeaveForNextStart(const Leftover& leftover);

// Keeps in the list only what is still on disk; the list goes once nothing is.
// A failure to write it is not reported: the next start sees the same folders.
void ForgetDeletedLeftovers();

