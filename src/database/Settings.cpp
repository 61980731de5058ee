#include "database/Settings.h"

#include "database/TextFile.h"
#include "startup/GameInstall.h"

std::string ReadSetting(const std::string& key, const std::string& fileName) {
    return FindSetting(ReadWholeFile(gAppDir + fileName), key);
}
