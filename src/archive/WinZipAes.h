#pragma once
// WinZip's AES encryption of a ZIP entry (AE-1 and AE-2): a salt and a
// two-byte password verifier before the data; keys from PBKDF2-HMAC-SHA1 with
// 1000 rounds; AES in CTR mode with WinZip's little-endian counter from 1;
// after the data, the first 10 bytes of an HMAC-SHA1 of the encrypted data.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "archive/AesPrimitives.h"

// What decrypts an entry's packed bytes as they are read.
class EntryDecryption {
public:
    virtual ~EntryDecryption() = default;
    // Decrypts in place; false once the system's cryptography failed (Failure says why).
    virtual bool Decrypt(uint8_t* data, size_t count) = 0;
    const std::string& Failure() const { return failure_; }

protected:
    std::string failure_;
};

constexpr size_t kAesVerifierSize = 2;
constexpr size_t kAesCodeSize = 10;

// The salt's size for the block's key strength (1, 2 or 3); 0 for any other.
size_t AesSaltSize(uint8_t strength);

// Whether a password opens an entry; Failed: the system's cryptography failed.
enum class KeyOpening { Opened, WrongPassword, Failed };

class WinZipAesDecryption final : public EntryDecryption {
public:
    // Makes the keys of `password` for the entry whose data begin with
    // `saltAndVerifier` (AesSaltSize + 2 bytes). Failed: `failure` says why.
    static KeyOpening Open(const AesPrimitives& primitives, uint8_t strength, const uint8_t* saltAndVerifier,
                           std::string_view password, std::unique_ptr<WinZipAesDecryption>& opened,
                           std::string& failure);
    bool Decrypt(uint8_t* data, size_t count) override;
    // Whether the code stored after the data is that of the data decrypted so far.
    bool Authentic(const uint8_t (&stored)[kAesCodeSize]);

private:
    WinZipAesDecryption(std::unique_ptr<AesBlocks> blocks, std::unique_ptr<Sha1Mac> mac)
        : blocks_(std::move(blocks)), mac_(std::move(mac)) {}
    bool MakeKeyStream(size_t count);

    std::unique_ptr<AesBlocks> blocks_;
    std::unique_ptr<Sha1Mac> mac_;
    uint8_t counter_[16] = {};
    std::vector<uint8_t> stream_;  // key stream made ahead, a whole number of blocks
    size_t streamUsed_ = 0;
};
