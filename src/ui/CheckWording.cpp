/*
 * Turns the results of comparing car folders into short phrases for the Check Car Folders list and
 * its summary line. DescribeDifference tests a missing folder first, then an unreadable one, and
 * only otherwise joins the missing, differing and extra parts with commas. DescribeFinding puts
 * the game folder's words first and the kept copy's after a semicolon, each only when Any()
 * reports a difference.
 */
#include "ui/CheckWording.h"

#include <algorithm>

namespace {

std::string DescribeExtra(const std::vector<FolderFile>& extra) {
    // A single extra entry is named, with its folder flag choosing the noun: one folder "skin"
    // reads "extra folder skin".
    if (extra.size() == 1) return (extra[0].folder ? "extra folder " : "extra file ") + extra[0].name;
    auto folders = std::count_if(extra.begin(), extra.end(), [](const FolderFile& entry) { return entry.folder; });
    if (folders == 0) return std::to_string(extra.size()) + " extra files";
    // count_if yields a signed count, hence ssize; three extras with one folder among them fall
    // through to "3 extra files and folders".
    if (folders == std::ssize(extra)) return std::to_string(extra.size()) + " extra folders";
    return std::to_string(extra.size()) + " extra files and folders";
}

std::string UnreadableText(const Unreadable& unreadable) {
    // An empty file name means the folder itself could not be read, not one file in it.
    if (unreadable.file.empty()) return "cannot be read: " + unreadable.reason;
    return "cannot read " + unreadable.file + ": " + unreadable.reason;
}

}  // namespace

std::string DescribeDifference(const FolderDifference& difference) {
    // A missing or unreadable folder has no meaningful file lists, so each returns before they are
    // looked at.
    if (difference.folderMissing) return "folder missing";
    if (difference.unreadable) return UnreadableText(*difference.unreadable);
    std::vector<std::string> parts;
    const auto& missing = difference.missing;
    const auto& differing = difference.differing;
    if (missing.size() == 1) parts.push_back("missing " + missing[0]);
    if (missing.size() > 1) parts.push_back(std::to_string(missing.size()) + " files missing");
    if (differing.size() == 1) parts.push_back(differing[0] + " differs");
    if (differing.size() > 1) parts.push_back(std::to_string(differing.size()) + " files differ");
    if (!difference.extra.empty()) parts.push_back(DescribeExtra(difference.extra));
    std::string text;
    // Commas only between parts: one missing car.viv and two differing files give "missing
    // car.viv, 2 files differ"; empty lists give empty text.
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

std::string DescribeFinding(const FolderDifference& game, const FolderDifference& keptCopy) {
    std::string text = game.Any() ? DescribeDifference(game) : "";
    // A game folder that matches leaves text empty, so the kept copy's words stand alone below.
    if (!keptCopy.Any()) return text;
    std::string kept;
    if (keptCopy.unreadable) {
        kept = "kept copy: " + UnreadableText(*keptCopy.unreadable);
    } else {
        // Missing, differing and extra entries are counted together as files: one missing and one
        // extra folder read "2 files".
        std::size_t files = keptCopy.missing.size() + keptCopy.differing.size() + keptCopy.extra.size();
        kept = "kept copy differs from the CD: " + std::to_string(files) + (files == 1 ? " file" : " files");
    }
    return text.empty() ? kept : text + "; " + kept;
}

std::string AllFoldersHoldText(int count) {
    if (count == 1) return "The car folder holds what Vantrell recorded.";
    return "All " + std::to_string(count) + " car folders hold what Vantrell recorded.";
}

std::string SomeFoldersDifferText(int differing, int count) {
    // With 1 of 5 differing this reads "1 of 5 car folders differs ... Repair rebuilds it ...".
    return std::to_string(differing) + " of " + std::to_string(count) + " car folders " +
           (differing == 1 ? "differs" : "differ") + " from what Vantrell recorded. Repair rebuilds " +
           (differing == 1 ? "it" : "them") + " from the stock cars and Vantrell's car store.";
}
