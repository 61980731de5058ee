/*
 * Builds and parses the NUL-ended package list carried by WM_COPYDATA, and sorts arriving paths
 * into taken ones and refusal texts. Parsing rejects a wrong tag, an oversized payload, a size
 * without data, or bytes not ending in NUL, then splits at each NUL. Sorting checks each path's
 * form first and only then counts it, with those already waiting, against kMostWaitingPackages.
 */
#include "ui/PackageList.h"

#include "platform/Text.h"
#include "platform/Unicode.h"

namespace {

bool HasControlCharacter(const std::string& path) {
    for (char c : path)
        if (static_cast<unsigned char>(c) < 32) return true;
    return false;
}

// The share of "\\server\share\...", lower case; empty when none is named.
std::string ShareName(const std::string& path) {
    // Searching from index 2 skips the leading two backslashes: for "\\srv\pub\a.pak" start is 5
    // and end is 9, giving "pub"; "\\srv\pub" alone has no end and gives empty.
    std::size_t start = path.find('\\', 2);
    if (start == std::string::npos) return {};
    std::size_t end = path.find('\\', start + 1);
    return end == std::string::npos ? std::string() : AsciiLower(path.substr(start + 1, end - start - 1));
}

// CON, NUL, COM1 and the like name a device in every folder, whatever their extension.
bool NamesDevice(const std::string& path) {
    // When there is no backslash, npos + 1 wraps to 0 and the whole path is the name; "C:\a\COM1
    // .log" becomes "com1" after the extension is cut and spaces are trimmed.
    std::string name = AsciiLower(path.substr(path.find_last_of('\\') + 1));
    name = std::string(TrimSpaces(name.substr(0, name.find('.'))));
    for (const char* device : {"con", "prn", "aux", "nul", "conin$", "conout$"})
        if (name == device) return true;
    return name.size() == 4 && (name.starts_with("com") || name.starts_with("lpt")) && IsDigit(name[3]);
}

// "X:\..." or "\\server\share\...", never "\\?\" or "\\.\" (devices, raw
// paths) nor a server's pipes or mail slots, which any program may serve.
bool IsFullFilePath(const std::string& path) {
    // The size check comes first so that path[0] to path[2] below are in range; the UTF-16 length
    // bound keeps the path within Windows' longest path.
    if (path.size() < 4 || WideFromUtf8(path).size() >= 32767 || HasControlCharacter(path) || NamesDevice(path)) return false;
    bool onDrive = ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) && path[1] == ':' &&
                   path[2] == '\\';
    std::string share = ShareName(path);
    bool onShare = path[0] == '\\' && path[1] == '\\' && path[2] != '?' && path[2] != '.' && path[2] != '\\' &&
                   !share.empty() && share != "pipe" && share != "mailslot";
    return onDrive || onShare;
}

std::string NotAFileRefusal(const std::string& path) {
    return "\"" + path + "\" was not taken: it is not the full path of a file on a drive or a network share.";
}

std::string TooManyRefusal(std::size_t count) {
    return std::to_string(count) + " more package(s) were not taken: at most " +
           std::to_string(kMostWaitingPackages) + " wait to be added. Open them again once these are added.";
}

}  // namespace

std::string PackageListBytes(const std::vector<std::string>& packages) {
    std::string bytes;
    for (const std::string& package : packages) bytes += package + '\0';
    return bytes;
}

std::optional<std::vector<std::string>> PackageListFromMessage(const COPYDATASTRUCT& data) {
    if (data.dwData != kPackageListTag || data.cbData > kLargestPackageList || (data.cbData && !data.lpData))
        return std::nullopt;
    std::string bytes(static_cast<const char*>(data.lpData), data.cbData);
    // A final NUL guarantees each find below succeeds, so "a\0b\0" splits into "a" and "b".
    // Adjacent NULs yield empty paths, which sorting later refuses.
    if (!bytes.empty() && bytes.back() != '\0') return std::nullopt;
    std::vector<std::string> packages;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t end = bytes.find('\0', at);
        packages.push_back(bytes.substr(at, end - at));
        at = end + 1;
    }
    return packages;
}

ArrivingPackages SortArrivingPackages(const std::vector<std::string>& paths, std::size_t waiting) {
    ArrivingPackages sorted;
    std::size_t overflow = 0;
    for (const std::string& path : paths) {
        // Malformed paths are refused before counting, so they use no slot. With 98 waiting and
        // four good paths, two are taken and one refusal reports the other two.
        if (!IsFullFilePath(path))
            sorted.refusals.push_back(NotAFileRefusal(path));
        else if (waiting + sorted.taken.size() < kMostWaitingPackages)
            sorted.taken.push_back(path);
        else
            ++overflow;
    }
    if (overflow) sorted.refusals.push_back(TooManyRefusal(overflow));
    return sorted;
}
