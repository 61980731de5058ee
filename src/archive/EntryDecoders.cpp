/*
 * Unpacks ZIP entries through one decoder object per compression method, each wrapping a library.
 * EntryDecoders::Unpack maps a method number to a slot, makes that slot's decoder on first use and
 * keeps it, so later entries of the same method reuse library state that Begin resets. The
 * streaming libraries share StreamDecoder's loop. That loop pulls packed pieces from PackedPieces,
 * calls the library's Run, hands each filled stretch of the caller's room to the taker, and turns
 * the library's Step into an Unpacked result. Stored and Deflate64 do their own reading instead.
 */
#include "archive/EntryDecoders.h"

#include <bzlib.h>
#include <lzma.h>
#include <zlib.h>
#include <zstd.h>
#include <zstd_errors.h>

#include <infback9.h>  // after zlib.h, which it needs

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Slot indexes decoders_ by position in this array, so its length must equal kUnpackableMethods.
constexpr uint16_t kMethods[kUnpackableMethods] = {0, 8, 9, 12, 14, 93, 95};  // the order of EntryDecoders' slots
constexpr size_t kDeflate64Window = 65536;
constexpr int kMostZstdWindowLog = 28;  // 1 << 28 bytes: kMostDecoderMemory
constexpr size_t kZipLzmaHeader = 9;    // version (2 bytes), size of the properties (2), the 5 properties
constexpr size_t kLzmaProperties = 5;

// The method's position in kMethods, or -1 for a method no decoder handles.
int Slot(uint16_t method) {
    const uint16_t* found = std::find(std::begin(kMethods), std::end(kMethods), method);
    return found == std::end(kMethods) ? -1 : static_cast<int>(found - std::begin(kMethods));
}

// Where one call of a streaming library leaves the entry.
enum class Step { Going, Ended, Damaged, NoMemory, TooMuchMemory };

// Callers pass only steps other than Going; anything not listed, Damaged included, becomes
// Damaged.
Unpacked Outcome(Step step) {
    switch (step) {
    case Step::Ended: return Unpacked::Ended;
    case Step::NoMemory: return Unpacked::NoMemory;
    case Step::TooMuchMemory: return Unpacked::TooMuchMemory;
    default: return Unpacked::Damaged;
    }
}

}  // namespace

class EntryDecoders::Decoder {
public:
    virtual ~Decoder() = default;
    virtual Unpacked Unpack(uint64_t size, PackedPieces& input, uint8_t* room, size_t roomSize,
                            const UnpackedTaker& take) = 0;
};

namespace {

class StoredDecoder final : public EntryDecoders::Decoder {
public:
    // Stored data are the packed bytes as they are. Each piece goes straight to the taker, the
    // entry ends when the pieces run out, and neither size nor room is used.
    Unpacked Unpack(uint64_t, PackedPieces& input, uint8_t*, size_t, const UnpackedTaker& take) override {
        for (;;) {
            const uint8_t* data = nullptr;
            size_t count = 0;
            if (!input.Next(data, count)) return Unpacked::Unreadable;
            if (count == 0) return Unpacked::Ended;
            if (!take(data, count)) return Unpacked::Stopped;
        }
    }
};

// A library that takes input and makes output in steps: the loop that feeds
// it is the same for all of them.
class StreamDecoder : public EntryDecoders::Decoder {
public:
    Unpacked Unpack(uint64_t size, PackedPieces& input, uint8_t* room, size_t roomSize,
                    const UnpackedTaker& take) final {
        // Begin creates or resets the library's state; if that fails, the entry ends before any
        // input is read.
        Step begun = Begin(size);
        if (begun != Step::Going) return Outcome(begun);
        // Zero-length input still points at a real byte, so no library is handed a null pointer.
        static const uint8_t kNothing = 0;
        const uint8_t* data = &kNothing;
        size_t count = 0;
        bool last = false;
        for (;;) {
            // A new piece is fetched only when the last one is used up. A zero-length piece marks
            // the end, and after it Run keeps being called with no input so the library can flush
            // what it still holds.
            if (count == 0 && !last) {
                if (!input.Next(data, count)) return Unpacked::Unreadable;
                last = count == 0;
                if (last) data = &kNothing;
            }
            size_t used = 0, made = 0;
            Step step = Run(data, count, last, room, roomSize, used, made);
            data += used;
            count -= used;
            // Output is handed on before the step is judged, so the bytes made by a call that ends
            // or fails still reach the taker.
            if (made > 0 && !take(room, made)) return Unpacked::Stopped;
            if (step != Step::Going) return Outcome(step);
            // A library that neither takes nor makes anything will not later either.
            if (used == 0 && made == 0 && (last || count > 0)) return last ? Unpacked::Unfinished : Unpacked::Damaged;
        }
    }

protected:
    // Ready for a new entry of `size` bytes.
    virtual Step Begin(uint64_t size) = 0;
    // One call of the library: `last` says no input follows `count` bytes at `data`.
    virtual Step Run(const uint8_t* data, size_t count, bool last, uint8_t* room, size_t roomSize, size_t& used,
                     size_t& made) = 0;
};

class DeflateDecoder final : public StreamDecoder {
public:
    ~DeflateDecoder() override {
        if (ready_) inflateEnd(&stream_);
    }

private:
    Step Begin(uint64_t) override {
        if (ready_) return inflateReset(&stream_) == Z_OK ? Step::Going : Step::NoMemory;
        // Negative window bits ask zlib for raw deflate with no zlib header, the form ZIP stores.
        // The stream is set up once and reset for later entries.
        ready_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK;
        return ready_ ? Step::Going : Step::NoMemory;
    }
    Step Run(const uint8_t* data, size_t count, bool, uint8_t* room, size_t roomSize, size_t& used,
             size_t& made) override {
        stream_.next_in = const_cast<Bytef*>(data);
        stream_.avail_in = static_cast<uInt>(count);
        stream_.next_out = room;
        stream_.avail_out = static_cast<uInt>(roomSize);
        int result = inflate(&stream_, Z_NO_FLUSH);
        used = count - stream_.avail_in;
        made = roomSize - stream_.avail_out;
        switch (result) {
        case Z_OK:
        // Z_BUF_ERROR only says that no progress was possible in this call; StreamDecoder's stall
        // check decides whether that means more input is needed or the data are cut short.
        case Z_BUF_ERROR: return Step::Going;
        case Z_STREAM_END: return Step::Ended;
        case Z_MEM_ERROR: return Step::NoMemory;
        default: return Step::Damaged;
        }
    }

    z_stream stream_{};
    bool ready_ = false;
};

class BZip2Decoder final : public StreamDecoder {
public:
    ~BZip2Decoder() override { End(); }

private:
    void End() {
        if (ready_) BZ2_bzDecompressEnd(&stream_);
        ready_ = false;
    }
    Step Begin(uint64_t) override {
        // bzip2's state is ended and made anew for every entry, not reset.
        End();
        stream_ = bz_stream{};
        // The zeros are libbzip2's verbosity and small-memory switches, both off.
        ready_ = BZ2_bzDecompressInit(&stream_, 0, 0) == BZ_OK;
        return ready_ ? Step::Going : Step::NoMemory;
    }
    Step Run(const uint8_t* data, size_t count, bool, uint8_t* room, size_t roomSize, size_t& used,
             size_t& made) override {
        stream_.next_in = reinterpret_cast<char*>(const_cast<uint8_t*>(data));
        stream_.avail_in = static_cast<unsigned>(count);
        stream_.next_out = reinterpret_cast<char*>(room);
        stream_.avail_out = static_cast<unsigned>(roomSize);
        int result = BZ2_bzDecompress(&stream_);
        used = count - stream_.avail_in;
        made = roomSize - stream_.avail_out;
        switch (result) {
        case BZ_OK: return Step::Going;
        case BZ_STREAM_END: return Step::Ended;
        case BZ_MEM_ERROR: return Step::NoMemory;
        default: return Step::Damaged;
        }
    }

    bz_stream stream_{};
    bool ready_ = false;
};

class ZstdDecoder final : public StreamDecoder {
public:
    ~ZstdDecoder() override { ZSTD_freeDCtx(context_); }

private:
    Step Begin(uint64_t) override {
        if (!context_) {
            context_ = ZSTD_createDCtx();
            if (!context_) return Step::NoMemory;
            // A window log of 28 is 256 MiB, the same bound as kMostDecoderMemory. A frame asking
            // for more fails with windowTooLarge, which is reported as TooMuchMemory.
            ZSTD_DCtx_setParameter(context_, ZSTD_d_windowLogMax, kMostZstdWindowLog);
        }
        // Resetting only the session keeps the window limit set above.
        ZSTD_DCtx_reset(context_, ZSTD_reset_session_only);
        return Step::Going;
    }
    Step Run(const uint8_t* data, size_t count, bool, uint8_t* room, size_t roomSize, size_t& used,
             size_t& made) override {
        ZSTD_inBuffer in{data, count, 0};
        ZSTD_outBuffer out{room, roomSize, 0};
        size_t result = ZSTD_decompressStream(context_, &out, &in);
        used = in.pos;
        made = out.pos;
        // A zero result means the frame is complete and fully flushed.
        if (!ZSTD_isError(result)) return result == 0 ? Step::Ended : Step::Going;
        switch (ZSTD_getErrorCode(result)) {
        case ZSTD_error_memory_allocation: return Step::NoMemory;
        case ZSTD_error_frameParameter_windowTooLarge: return Step::TooMuchMemory;
        default: return Step::Damaged;
        }
    }

    ZSTD_DCtx* context_ = nullptr;
};

// liblzma's decoders, XZ and LZMA alike.
class LzmaStream : public StreamDecoder {
public:
    ~LzmaStream() override { lzma_end(&stream_); }

protected:
    static Step FromResult(lzma_ret result) {
        switch (result) {
        case LZMA_OK:
        // LZMA_BUF_ERROR means no progress. Once the input has ended, StreamDecoder's stall check
        // turns it into Unfinished.
        case LZMA_BUF_ERROR: return Step::Going;
        case LZMA_STREAM_END: return Step::Ended;
        case LZMA_MEM_ERROR: return Step::NoMemory;
        case LZMA_MEMLIMIT_ERROR: return Step::TooMuchMemory;
        default: return Step::Damaged;
        }
    }
    Step Code(const uint8_t* data, size_t count, bool last, uint8_t* room, size_t roomSize, size_t& used,
              size_t& made) {
        stream_.next_in = data;
        stream_.avail_in = count;
        stream_.next_out = room;
        stream_.avail_out = roomSize;
        // LZMA_FINISH, sent once the input has ended, lets liblzma tell a complete stream from a
        // cut one.
        lzma_ret result = lzma_code(&stream_, last ? LZMA_FINISH : LZMA_RUN);
        used = count - stream_.avail_in;
        made = roomSize - stream_.avail_out;
        return FromResult(result);
    }

    lzma_stream stream_ = LZMA_STREAM_INIT;
};

class XzDecoder final : public LzmaStream {
    // Initialising again on the same lzma_stream starts the next entry. The memory limit turns a
    // larger declared dictionary into LZMA_MEMLIMIT_ERROR, and so into TooMuchMemory.
    Step Begin(uint64_t) override { return FromResult(lzma_stream_decoder(&stream_, kMostDecoderMemory, 0)); }
    Step Run(const uint8_t* data, size_t count, bool last, uint8_t* room, size_t roomSize, size_t& used,
             size_t& made) override {
        return Code(data, count, last, room, roomSize, used, made);
    }
};

// ZIP's LZMA: its own short header, then LZMA data, with or without an end
// mark. liblzma's .lzma decoder reads them once the header is turned into that
// format's, which gives the entry's size, so that data without the mark end too.
class LzmaDecoder final : public LzmaStream {
    Step Begin(uint64_t size) override {
        size_ = size;
        headerHave_ = 0;
        // Each entry starts with an empty header and its own declared size.
        return FromResult(lzma_alone_decoder(&stream_, kMostDecoderMemory));
    }
    Step Run(const uint8_t* data, size_t count, bool last, uint8_t* room, size_t roomSize, size_t& used,
             size_t& made) override {
        // Once the nine-byte ZIP header is whole, everything after it is LZMA data passed straight
        // to liblzma.
        if (headerHave_ == kZipLzmaHeader) return Code(data, count, last, room, roomSize, used, made);
        // The header may arrive split across pieces. used counts only the header's bytes, so the
        // rest of the piece comes back in the next call.
        used = std::min(count, kZipLzmaHeader - headerHave_);
        std::memcpy(header_ + headerHave_, data, used);
        headerHave_ += used;
        if (headerHave_ < kZipLzmaHeader) return Step::Going;
        // Bytes 2 and 3 are the little-endian size of the properties, which must be 5. Bytes 0 and
        // 1, the version, are not checked.
        if ((header_[2] | header_[3] << 8) != kLzmaProperties) return Step::Damaged;
        uint8_t alone[kLzmaProperties + 8];
        std::memcpy(alone, header_ + 4, kLzmaProperties);
        // The .lzma header is the five properties followed by the size as eight little-endian
        // bytes: a size of 1000 gives E8 03 00 00 00 00 00 00.
        for (int i = 0; i < 8; ++i) alone[kLzmaProperties + i] = static_cast<uint8_t>(size_ >> (8 * i));
        size_t headerUsed = 0;
        Step step = Code(alone, sizeof alone, false, room, roomSize, headerUsed, made);
        // The built header goes through liblzma with last false. If liblzma does not take all of
        // it while still reporting Going, the entry counts as Damaged.
        return headerUsed == sizeof alone || step != Step::Going ? step : Step::Damaged;
    }

    uint64_t size_ = 0;
    uint8_t header_[kZipLzmaHeader] = {};
    size_t headerHave_ = 0;
};

// zlib's infback9 pulls the input and pushes the output through callbacks
// for the whole entry in one call.
class Deflate64Decoder final : public EntryDecoders::Decoder {
public:
    Unpacked Unpack(uint64_t, PackedPieces& input, uint8_t*, size_t, const UnpackedTaker& take) override {
        // The 64 KiB window is allocated once, without throwing, and kept for later entries.
        if (!window_) window_.reset(new (std::nothrow) uint8_t[kDeflate64Window]);
        z_stream stream{};
        if (!window_ || inflateBack9Init(&stream, window_.get()) != Z_OK) return Unpacked::NoMemory;
        Call call{input, take};
        // One call runs the whole entry. In and Out reach the input and the taker through call,
        // and its flags say why Z_BUF_ERROR came back.
        int result = inflateBack9(&stream, In, &call, Out, &call);
        inflateBack9End(&stream);
        switch (result) {
        case Z_STREAM_END: return Unpacked::Ended;
        case Z_MEM_ERROR: return Unpacked::NoMemory;
        case Z_BUF_ERROR:
            // A failed read is checked before a refusal by the taker; with neither flag set, the
            // input ran out before the data ended.
            return call.unreadable ? Unpacked::Unreadable : call.stopped ? Unpacked::Stopped : Unpacked::Unfinished;
        default: return Unpacked::Damaged;
        }
    }

private:
    // Holds references to Unpack's arguments, so it is valid only during that call.
    struct Call {
        PackedPieces& input;
        const UnpackedTaker& take;
        bool unreadable = false;
        bool stopped = false;
    };
    static unsigned In(void* context, unsigned char** data) {
        Call& call = *static_cast<Call*>(context);
        const uint8_t* piece = nullptr;
        size_t count = 0;
        // Returning 0 gives infback9 no input; the flag tells a failed read apart from the end of
        // the pieces.
        if (!call.input.Next(piece, count)) {
            call.unreadable = true;
            return 0;
        }
        *data = const_cast<unsigned char*>(piece);
        return static_cast<unsigned>(count);
    }
    static int Out(void* context, unsigned char* data, unsigned count) {
        Call& call = *static_cast<Call*>(context);
        call.stopped = !call.take(data, count);
        // Any nonzero return makes infback9 stop.
        return call.stopped ? 1 : 0;
    }

    std::unique_ptr<uint8_t[]> window_;
};

// This is only called for methods Slot knows, so the default case is method 95, XZ.
std::unique_ptr<EntryDecoders::Decoder> MakeDecoder(uint16_t method) {
    switch (method) {
    case 0: return std::make_unique<StoredDecoder>();
    case 8: return std::make_unique<DeflateDecoder>();
    case 9: return std::make_unique<Deflate64Decoder>();
    case 12: return std::make_unique<BZip2Decoder>();
    case 14: return std::make_unique<LzmaDecoder>();
    case 93: return std::make_unique<ZstdDecoder>();
    default: return std::make_unique<XzDecoder>();
    }
}

}  // namespace

bool IsUnpackableMethod(uint16_t method) { return Slot(method) >= 0; }

// Defaulted here, where Decoder is a complete type, because the unique_ptr members need its full
// type to be destroyed.
EntryDecoders::EntryDecoders() = default;
EntryDecoders::~EntryDecoders() = default;

Unpacked EntryDecoders::Unpack(uint16_t method, uint64_t size, PackedPieces& input, uint8_t* room,
                               size_t roomSize, const UnpackedTaker& take) {
    // The method must be one that IsUnpackableMethod accepts, because Slot gives -1 for any other.
    std::unique_ptr<Decoder>& decoder = decoders_[Slot(method)];
    if (!decoder) decoder = MakeDecoder(method);
    return decoder->Unpack(size, input, room, roomSize, take);
}
