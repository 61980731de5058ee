#include "operations/CarFolderComparison.h"

#include <algorithm>
#include <map>

namespace {

std::string DescribeExtra(const std::vector<FolderFile>& extra) {
    if (extra.size() == 1) return (extra[0].folder ? "extra folder " : "extra file ") + extra[0].name;
    auto folders = std::count_if(extra.begin(), extra.end(), [](const FolderFile& entry) { return entry.folder; });
    if (folders == 0) return std::to_string(extra.size()) + " extra files";
    if (folders == std::ssize(extra)) return std::to_string(extra.size()) + " extra folders";
    return std::to_string(extra.size()) + " extra files and folders";
}

}  // namespace

std::vector<FolderFile> ExpectedFiles(const std::vector<FolderFile>& stock, const std::vector<FolderFile>& car,
                                      const NameFold& fold) {
    std::vector<FolderFile> files;
    std::map<std::string, std::size_t> at;  // folded name -> index in files
    for (const auto* layer : {&stock, &car})
        for (const FolderFile& file : *layer) {
            auto [place, added] = at.emplace(fold(file.name), files.size());
            if (added)
                files.push_back(file);
            else
                files[place->second] = file;
        }
    return files;
}

FolderDifference CompareFolderFiles(const std::vector<FolderFile>& expected, const std::vector<FolderFile>& actual,
                                    const NameFold& fold,
                                    const std::function<bool(const FolderFile&, const FolderFile&)>& sameContent) {
    // A disk that tells case apart (Wine's on Linux) can hold two names that
    // Windows takes for one: the first listed is the file, the other is extra.
    std::map<std::string, std::size_t> found;
    for (std::size_t at = 0; at < actual.size(); ++at) found.emplace(fold(actual[at].name), at);
    std::vector<bool> matched(actual.size());
    FolderDifference difference;
    for (const FolderFile& file : expected) {
        auto match = found.find(fold(file.name));
        if (match == found.end() || actual[match->second].folder) {
            difference.missing.push_back(file.name);
            continue;
        }
        const FolderFile& there = actual[match->second];
        matched[match->second] = true;
        if (there.size != file.size || !sameContent(file, there)) difference.differing.push_back(file.name);
    }
    for (std::size_t at = 0; at < actual.size(); ++at)
        if (!matched[at]) difference.extra.push_back(actual[at]);
    return difference;
}

std::string DescribeDifference(const FolderDifference& difference) {
    if (difference.folderMissing) return "folder missing";
    if (!difference.unreadable.empty()) return difference.unreadable;
    std::vector<std::string> parts;
    const auto& missing = difference.missing;
    const auto& differing = difference.differing;
    if (missing.size() == 1) parts.push_back("missing " + missing[0]);
    if (missing.size() > 1) parts.push_back(std::to_string(missing.size()) + " files missing");
    if (differing.size() == 1) parts.push_back(differing[0] + " differs");
    if (differing.size() > 1) parts.push_back(std::to_string(differing.size()) + " files differ");
    if (!difference.extra.empty()) parts.push_back(DescribeExtra(difference.extra));
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

std::string DescribeFinding(const FolderDifference& game, const FolderDifference& keptCopy) {
    std::string text = game.Any() ? DescribeDifference(game) : "";
    if (!keptCopy.Any()) return text;
    std::string kept;
    if (!keptCopy.unreadable.empty()) {
        kept = "kept copy: " + keptCopy.unreadable;
    } else {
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
    return std::to_string(differing) + " of " + std::to_string(count) + " car folders " +
           (differing == 1 ? "differs" : "differ") + " from what Vantrell recorded. Repair rebuilds " +
           (differing == 1 ? "it" : "them") + " from the stock cars and Vantrell's car store.";
}
