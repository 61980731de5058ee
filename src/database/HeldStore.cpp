/*
 * Holds the car store and the kept copy as HeldFolder handles opened through gAppDir, then checks
 * with IsEntryOf that each held folder is the named entry of its held parent, throwing LinkRefusal
 * when it is not.
 */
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

}  // namespace

HeldFolder HoldCarStore() { return HoldStoreFolder(HeldFolder(gAppDir), kCarStoreName); }

HeldStores HoldCarStoreAndKeptCopy() {
    HeldFolder app(gAppDir);
    // One HeldFolder of the program's folder is the parent for both checks.
    return {HoldStoreFolder(app, kCarStoreName), HoldStoreFolder(app, kKeptCopyName)};
}

HeldFolder HoldStoreFolder(const HeldFolder& store, const std::string& name) {
    HeldFolder folder(store.Path() + name);
    if (!folder.IsEntryOf(store, name)) throw LinkRefusal(store.Path() + name);
    return folder;
}
