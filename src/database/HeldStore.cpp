#include "database/HeldStore.h"

#include <stdexcept>

#include "database/DataFolder.h"

namespace {

std::runtime_error LinkRefusal(const std::string& path) {
    return std::runtime_error("\"" + path +
                              "\" is a link to another folder, or was replaced by one. Vantrell reads, writes and "
                              "deletes car files only in its own folder, so it leaves that folder alone: please "
                              "remove the link, put the folder back and try again.");
}

HeldFolder HoldEntryOfProgramFolder(const HeldFolder& app, const std::string& path, const std::string& name) {
    HeldFolder folder(path);
    if (!folder.IsEntryOf(app, name)) throw LinkRefusal(path);
    return folder;
}

}  // namespace

HeldFolder HoldCarStore() { return HoldEntryOfProgramFolder(HeldFolder(gAppDir), CarStoreFolder(), kCarStoreName); }

HeldStores HoldCarStoreAndKeptCopy() {
    HeldFolder app(gAppDir);
    return {HoldEntryOfProgramFolder(app, CarStoreFolder(), kCarStoreName),
            HoldEntryOfProgramFolder(app, KeptCopyFolder(), kKeptCopyName)};
}

HeldFolder HoldStoreFolder(const HeldFolder& store, const std::string& name) {
    HeldFolder folder(store.Path() + name);
    if (!folder.IsEntryOf(store, name)) throw LinkRefusal(store.Path() + name);
    return folder;
}
