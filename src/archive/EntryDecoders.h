#pragma once
// The compression methods the ZIP engine unpacks: Stored, Deflate (zlib),
// Deflate64 (zlib's infback9), BZip2, LZMA, XZ (liblzma) and Zstandard. A
// decoder reads an entry's packed bytes piece by piece and hands on what they
// unpack to as they come.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Where an entry's packed bytes come from.
class PackedPieces {
public:
    virtual ~PackedPieces() = default;
    // The next piece, `count` 0 once all are read; false when reading failed.
    virtual bool Next(const uint8_t*& data, size_t& count) = 0;
};

// Takes a piece of unpacked data; false stops the decoder (the taker has said why).
using UnpackedTaker = std::function<bool(const uint8_t* data, size_t count)>;

enum class Unpacked {
    Ended,          // the packed data say they end here
    Unfinished,     // the packed bytes ran out before the packed data ended
    Damaged,        // the packed data make no sense
    Unreadable,     // reading the packed bytes failed
    Stopped,        // the taker refused a piece
    NoMemory,       // an allocation failed
    TooMuchMemory,  // the packed data ask for more memory than kMostDecoderMemory
};

// No car package needs more to unpack; a declared dictionary larger than this is refused.
constexpr uint64_t kMostDecoderMemory = uint64_t{256} << 20;

// The ZIP methods (Info-ZIP's numbers) that a decoder unpacks: how many, and which.
constexpr size_t kUnpackableMethods = 7;
bool IsUnpackableMethod(uint16_t method);

// One decoder per method, made when first needed and kept for every entry of
// the call, so that each library keeps its tables from one entry to the next.
class EntryDecoders {
public:
    EntryDecoders();
    ~EntryDecoders();
    EntryDecoders(const EntryDecoders&) = delete;
    EntryDecoders& operator=(const EntryDecoders&) = delete;

    // Unpacks one entry of an unpackable `method`, through the `roomSize`
    // bytes at `room` where the library needs room to unpack into. `size` is
    // the entry's declared size (LZMA data may end without a mark).
    Unpacked Unpack(uint16_t method, uint64_t size, PackedPieces& input, uint8_t* room, size_t roomSize,
                    const UnpackedTaker& take);

    class Decoder;

private:
    std::unique_ptr<Decoder> decoders_[kUnpackableMethods];
};
