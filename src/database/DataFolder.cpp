/*
 * Builds the paths of the car store and the kept copy from gAppDir, which ends with a backslash,
 * and makes and recognizes the store folder names of add-on cars.
 */
#include "database/DataFolder.h"

#include "platform/Text.h"

std::string gAppDir;

std::string CarStoreFolder() { return gAppDir + kCarStoreName; }

std::string CarDataFolder(const std::string& dataFolder) { return CarStoreFolder() + "\\" + dataFolder; }

std::string KeptCopyFolder() { return gAppDir + kKeptCopyName; }

std::string KeptCarFolder(const std::string& placeholder) { return KeptCopyFolder() + "\\" + placeholder; }

std::string StoreFolderName(int number) {
    std::string digits = std::to_string(number);
    // Pads to five digits: 42 gives "car00042", eight characters, which IsStoreFolderName accepts.
    return "car" + std::string(5 - digits.size(), '0') + digits;
}

bool IsStoreFolderName(const std::string& name) {
    if (name.size() != 8 || name.compare(0, 3, "car") != 0) return false;
    for (std::size_t at = 3; at < name.size(); ++at)
        if (!IsDigit(name[at])) return false;
    return true;
}
