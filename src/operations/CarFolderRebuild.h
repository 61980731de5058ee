#pragma once
// Rebuilding one placeholder's folder in the game so that no moment of a kill
// or power cut leaves it missing, empty or mixed, or its record untrue: the
// new folder is built beside the game folder and flushed to disk, the journal
// names the swap, the two folders change places by renaming, the assignment
// file records the new car, and the old folder is deleted. Start-up finishes
// or takes back a rebuild that was cut short (operations/Recovery.h).
#include <optional>
#include <string>
#include <vector>

#include "database/HeldStore.h"
#include "platform/HeldFolder.h"

class UnflushedFiles;

// The folders that the rebuilds of one change all work in, each held once
// when first needed: the game's car folder, and the car store with the kept
// copy of the stock cars (which the first rebuild may be the one to make).
class RebuildFolders {
public:
    const HeldFolder& GameCars();
    const HeldStores& Stores();

private:
    std::optional<HeldFolder> gameCars_;
    std::optional<HeldStores> stores_;
};

// Rebuilds placeholder i's game folder for `car`: the stock files of its kept
// copy (made from the CD first when it has none), then the car's files from
// the car store over them. gAppliedPlaceholders(i) gives
// the car the folder holds now, or 0 when that is not known. Afterwards the
// folder holds `car`, and the table and the assignment file say so. On
// failure the game folder is as it was, nothing is left beside it, and the
// failure comes out as an exception naming the path. The journal is left
// naming the swap; the caller clears it when its work is done.
void RebuildCarFolder(int i, short car, RebuildFolders& held);

// Copies the ordinary files of the held folder `source` into the held
// `destination`, whose files `filesInDestination` names (CopyHeldFolderFiles),
// announcing each file for the placeholder in the status notice, which is
// hidden when the copy ends, also when it fails. With `unflushed`, the copies
// stay open there to be flushed.
void CopyCarFiles(const HeldFolder& source, const HeldFolder& destination,
                  std::vector<std::string>& filesInDestination, const std::string& placeholder,
                  UnflushedFiles* unflushed = nullptr);
