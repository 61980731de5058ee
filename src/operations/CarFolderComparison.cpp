/*
 * Works out the files a rebuild should leave by laying the car's files over the stock files, then
 * sorts a folder's listing against them into missing, differing and extra files.
 */
#include "operations/CarFolderComparison.h"

#include <algorithm>
#include <map>

std::vector<FolderFile> ExpectedFiles(const std::vector<FolderFile>& stock, const std::vector<FolderFile>& car,
                                      const NameFold& fold) {
    std::vector<FolderFile> files;
    std::map<std::string, std::size_t> at;  // folded name -> index in files
    for (const auto* layer : {&stock, &car})
        for (const FolderFile& file : *layer) {
            // For example, stock {CAR.VIV, A.BNK} and car {car.viv} give {car.viv, A.BNK}. The
            // car's file takes the stock file's place, and the car's new names go at the end.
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
    // emplace keeps the first index for a folded name, so a later duplicate stays unmatched.
    for (std::size_t at = 0; at < actual.size(); ++at) found.emplace(fold(actual[at].name), at);
    std::vector<bool> matched(actual.size());
    FolderDifference difference;
    for (const FolderFile& file : expected) {
        auto match = found.find(fold(file.name));
        // A subfolder bearing an expected name counts as missing. It is never marked matched, so
        // it is also reported as extra.
        if (match == found.end() || actual[match->second].folder) {
            difference.missing.push_back(file.name);
            continue;
        }
        const FolderFile& there = actual[match->second];
        matched[match->second] = true;
        // Sizes are compared first, so sameContent reads only files of equal size.
        if (there.size != file.size || !sameContent(file, there)) difference.differing.push_back(file.name);
    }
    for (std::size_t at = 0; at < actual.size(); ++at)
        if (!matched[at]) difference.extra.push_back(actual[at]);
    return difference;
}
