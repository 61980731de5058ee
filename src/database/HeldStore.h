#pragma once
// The car store as the changes that work in it hold it: decided on handles,
// so that another program cannot lead a read, a write or a deletion out of
// the program's folder by swapping the store or a car's folder for a link.
#include <string>

#include "platform/HeldFolder.h"

// The car store, held while a change reads, writes or deletes in it: checked
// to be the folder "cardata" of the program's own folder itself, not a link
// to another folder. Throws a refusal that says so, or SystemError.
HeldFolder HoldCarStore();
// The car's folder `name` in the held store, held and checked the same way.
HeldFolder HoldStoreFolder(const HeldFolder& store, const std::string& name);
// The store and the kept copy of the stock cars, held and checked alike (the
// program's folder held once for both); the kept copy's folders are held with
// HoldStoreFolder too.
struct HeldStores {
    HeldFolder store, kept;
};
HeldStores HoldCarStoreAndKeptCopy();
