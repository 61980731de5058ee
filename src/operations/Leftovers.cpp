/*
 * Keeps the list of folders whose deletion failed, so that later starts can try again. Each entry
 * is a store folder or a copy of a game folder, written one per line under a header in the
 * leftovers file. DeleteOrLeaveForNextStart deletes a folder, or adds it to the list and returns
 * why. ForgetDeletedLeftovers drops listed folders that no longer exist on disk. An empty list is
 * kept as no file at all.
 */
#include "operations/Leftovers.h"

#include <algorithm>
#include <optional>

#include "database/DatabaseFormat.h"
#include "database/HeldStore.h"
#include "game/GameInstall.h"
#include "operations/JournalFormat.h"
#include "operations/RecoveryPlan.h"
#include "platform/Errors.h"
#include "platform/FileOps.h"
#include "platform/TextFile.h"

namespace {

constexpr char kHeader[] = "Vantrell leftovers 1";
constexpr char kStoreWord[] = "store ";
constexpr char kGameWord[] = "game ";

bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

bool IsGameFolderCopy(const std::string& name) {
    if (!IsPlainFolderName(name)) return false;
    // A game entry must end in the fresh or old suffix and have at least one character before it,
    // so a bare suffix is refused.
    for (const std::string suffix : {kFreshSuffix, kOldSuffix})
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            return true;
    return false;
}

std::optional<Leftover> ParseLine(const std::string& line) {
    // A line whose name fails its check is skipped, not treated as damage, and the other lines are
    // still read.
    if (StartsWith(line, kStoreWord) && IsStoreFolderName(line.substr(sizeof kStoreWord - 1)))
        return Leftover{Leftover::Place::Store, line.substr(sizeof kStoreWord - 1)};
    if (StartsWith(line, kGameWord) && IsGameFolderCopy(line.substr(sizeof kGameWord - 1)))
        return Leftover{Leftover::Place::Game, line.substr(sizeof kGameWord - 1)};
    return std::nullopt;
}

void WriteLeftovers(const std::vector<Leftover>& leftovers) {
    std::string path = gAppDir + kLeftoversFile;
    // An empty list deletes the file, so a missing file means nothing is left over.
    if (!leftovers.empty())
        ReplaceFileContent(path, LeftoversText(leftovers));
    else
        DeleteFileQuietly(path);
}

}  // namespace

std::string LeftoversText(const std::vector<Leftover>& leftovers) {
    std::string text = std::string(kHeader) + "\r\n";
    for (const Leftover& leftover : leftovers)
        text += (leftover.place == Leftover::Place::Store ? kStoreWord : kGameWord) + leftover.name + "\r\n";
    return text;
}

std::vector<Leftover> ParseLeftovers(const std::string& text) {
    std::vector<Leftover> leftovers;
    std::size_t at = text.find("\r\n");
    // A wrong or missing header gives an empty list, the same as no file.
    if (at == std::string::npos || text.compare(0, at, kHeader) != 0) return leftovers;
    for (at += 2; at < text.size();) {
        std::size_t end = text.find("\r\n", at);
        // A last line without CR LF is still read.
        if (end == std::string::npos) end = text.size();
        std::optional<Leftover> leftover = ParseLine(text.substr(at, end - at));
        // Duplicates are dropped and the first is kept.
        if (leftover && std::find(leftovers.begin(), leftovers.end(), *leftover) == leftovers.end())
            leftovers.push_back(*leftover);
        // After a last line without CR LF, this goes past the text's size and ends the loop.
        at = end + 2;
    }
    return leftovers;
}

std::string LeftoverPath(const Leftover& leftover) {
    // Store names resolve under the car data folder, game names under the game's car folder.
    return leftover.place == Leftover::Place::Store ? CarDataFolder(leftover.name) : GameCarFolder(leftover.name);
}

std::vector<Leftover> ReadLeftovers() {
    std::string path = gAppDir + kLeftoversFile;
    if (NothingAt(path)) return {};
    try {
        return ParseLeftovers(ReadWholeFile(path));
    } catch (const SystemError&) {
        // Unreadable: what it listed is still on disk, and the scans of the next starts still see the game's copies.
        return {};
    }
}

std::optional<std::string> DeleteOrLeaveForNextStart(const Leftover& leftover) {
    try {
        // A store that is a link leads elsewhere: nothing is deleted through it.
        std::optional<HeldFolder> store;
        // If holding the store throws, the catch below lists the folder instead of deleting it.
        if (leftover.place == Leftover::Place::Store) store.emplace(HoldCarStore());
        DeleteFolderTreeIfThere(LeftoverPath(leftover));
        return std::nullopt;
    } catch (const std::exception& failure) {
        // The list is read afresh and this leftover is added only when missing, so repeated
        // failures for one folder list it once.
        std::vector<Leftover> leftovers = ReadLeftovers();
        if (std::find(leftovers.begin(), leftovers.end(), leftover) == leftovers.end()) leftovers.push_back(leftover);
        try {
            WriteLeftovers(leftovers);
        } catch (const std::exception&) {
            // The deletion's failure is the one to tell; the list is written again with the next leftover.
        }
        // The deletion's message is returned for the caller to tell; RemoveAddonCar puts it in its
        // exception.
        return failure.what();
    }
}

void ForgetDeletedLeftovers() {
    std::vector<Leftover> leftovers = ReadLeftovers(), kept;
    for (const Leftover& leftover : leftovers)
        if (!NothingAt(LeftoverPath(leftover))) kept.push_back(leftover);
    // An unchanged, non-empty list is left alone. An empty one still goes through WriteLeftovers,
    // which deletes a file whose header was wrong or whose every line was dropped.
    if (kept == leftovers && !kept.empty()) return;
    try {
        WriteLeftovers(kept);
    } catch (const std::exception&) {
        // See the header.
    }
}
