// Arbitrary bytes as the packed data of a ZIP entry, for every method the
// engine unpacks besides Stored: the first byte picks the method, the next two
// the declared size, the fourth how the rest is cut into pieces.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "archive/EntryDecoders.h"

namespace {

constexpr uint16_t kMethods[] = {8, 9, 12, 14, 93, 95};
constexpr size_t kHeader = 4;
constexpr uint64_t kMostOutput = uint64_t{4} << 20;  // enough to pass every decoder's window twice

class Pieces final : public PackedPieces {
public:
    Pieces(const uint8_t* data, size_t size, size_t pieceSize) : data_(data), size_(size), pieceSize_(pieceSize) {}
    bool Next(const uint8_t*& data, size_t& count) override {
        data = data_ + at_;
        count = std::min(pieceSize_, size_ - at_);
        at_ += count;
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_, pieceSize_, at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeader) return -1;
    static EntryDecoders decoders;  // kept from run to run, as from entry to entry
    uint16_t method = kMethods[data[0] % std::size(kMethods)];
    uint64_t declared = static_cast<uint64_t>(data[1] | data[2] << 8) << 4;
    Pieces pieces(data + kHeader, size - kHeader, size_t{1} + data[3] * 64);
    uint8_t room[4096];
    uint64_t produced = 0;
    decoders.Unpack(method, declared, pieces, room, sizeof room, [&](const uint8_t*, size_t count) {
        produced += count;
        return produced <= kMostOutput;
    });
    return 0;
}
