/*
 * Turns a password into WinZip AES decryption state and then decrypts an entry's bytes as they are
 * read. Open derives the AES key, the HMAC key and the verifier in one PBKDF2 call, and checks the
 * verifier before any key object is made. Decrypt then feeds each piece to the HMAC first and XORs
 * it with a key stream that MakeKeyStream refills from the shared counter. Authentic ends the
 * HMAC, so it must come after the last Decrypt. A failure kept in failure_ stops every later call.
 */
#include "archive/WinZipAes.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kKeyRounds = 1000;
constexpr size_t kBlock = 16;
// The key stream is made this many blocks at a time: one call into the system for 64 KB.
constexpr size_t kStreamBlocks = 4096;

// Strengths 1, 2 and 3 give keys of 16, 24 and 32 bytes.
size_t KeySize(uint8_t strength) { return 8 + 8 * size_t{strength}; }

// WinZip's counter: a little-endian number over the whole block.
void Increment(uint8_t (&counter)[kBlock]) {
    // Adds one at byte 0 and carries upward, so ff 00… becomes 00 01…; all ff bytes wrap round to
    // zero.
    for (uint8_t& byte : counter)
        if (++byte != 0) break;
}

}  // namespace

size_t AesSaltSize(uint8_t strength) { return strength >= 1 && strength <= 3 ? 4 + 4 * size_t{strength} : 0; }

KeyOpening WinZipAesDecryption::Open(const AesPrimitives& primitives, uint8_t strength,
                                     const uint8_t* saltAndVerifier, std::string_view password,
                                     std::unique_ptr<WinZipAesDecryption>& opened, std::string& failure) {
    size_t saltSize = AesSaltSize(strength), keySize = KeySize(strength);
    // The AES key, the HMAC key, then the verifier.
    std::vector<uint8_t> keys(2 * keySize + kAesVerifierSize);
    // For strength 3 this is 2 × 32 + 2 = 66 bytes, with the salt's first 16 bytes as the PBKDF2
    // salt.
    if (!primitives.DeriveKey(password, saltAndVerifier, saltSize, kKeyRounds, keys.data(), keys.size(), failure))
        return KeyOpening::Failed;
    if (std::memcmp(keys.data() + 2 * keySize, saltAndVerifier + saltSize, kAesVerifierSize) != 0)
        return KeyOpening::WrongPassword;
    std::unique_ptr<AesBlocks> blocks = primitives.Aes(keys.data(), keySize, failure);
    std::unique_ptr<Sha1Mac> mac = blocks ? primitives.HmacSha1(keys.data() + keySize, keySize, failure) : nullptr;
    if (!mac) return KeyOpening::Failed;
    opened.reset(new WinZipAesDecryption(std::move(blocks), std::move(mac)));
    return KeyOpening::Opened;
}

bool WinZipAesDecryption::MakeKeyStream(size_t count) {
    // The count is rounded up to whole blocks, with at most 4096. For 20 bytes that is 2 blocks:
    // 32 bytes are made and the unused 12 serve the next call.
    size_t blocks = std::min((count + kBlock - 1) / kBlock, kStreamBlocks);
    stream_.resize(blocks * kBlock);
    for (size_t at = 0; at < stream_.size(); at += kBlock) {
        // The counter is raised before use, so starting from zero the first block encrypts counter
        // 1.
        Increment(counter_);
        std::memcpy(stream_.data() + at, counter_, kBlock);
    }
    streamUsed_ = 0;
    return blocks_->Encrypt(stream_.data(), stream_.size(), failure_);
}

bool WinZipAesDecryption::Decrypt(uint8_t* data, size_t count) {
    // The code covers the data as they lie in the archive.
    if (!failure_.empty() || !mac_->Add(data, count, failure_)) return false;
    for (size_t done = 0; done < count;) {
        if (streamUsed_ == stream_.size() && !MakeKeyStream(count - done)) return false;
        size_t piece = std::min(count - done, stream_.size() - streamUsed_);
        for (size_t i = 0; i < piece; ++i) data[done + i] ^= stream_[streamUsed_ + i];
        streamUsed_ += piece;
        done += piece;
    }
    return true;
}

bool WinZipAesDecryption::Authentic(const uint8_t (&stored)[kAesCodeSize]) {
    uint8_t code[kSha1Size];
    if (!failure_.empty() || !mac_->Finish(code, failure_)) return false;
    // Only the first 10 of the 20 HMAC bytes are stored, so only those are compared.
    return std::memcmp(code, stored, kAesCodeSize) == 0;
}
