#pragma once
// The cryptography that WinZip's AES encryption needs, supplied by the system
// (Windows' CNG in the program), so that the engine holds none of its own.
// Every failure comes back with the system's reason.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// AES in ECB mode under one key: the engine makes its CTR key stream with it.
class AesBlocks {
public:
    virtual ~AesBlocks() = default;
    // Encrypts `count` bytes, a whole number of 16-byte blocks, in place.
    virtual bool Encrypt(uint8_t* data, size_t count, std::string& reason) = 0;
};

constexpr size_t kSha1Size = 20;

// HMAC-SHA1 under one key.
class Sha1Mac {
public:
    virtual ~Sha1Mac() = default;
    virtual bool Add(const uint8_t* data, size_t count, std::string& reason) = 0;
    // The code of everything added.
    virtual bool Finish(uint8_t (&code)[kSha1Size], std::string& reason) = 0;
};

class AesPrimitives {
public:
    virtual ~AesPrimitives() = default;
    // PBKDF2 with HMAC-SHA1.
    virtual bool DeriveKey(std::string_view password, const uint8_t* salt, size_t saltSize, uint32_t iterations,
                           uint8_t* key, size_t keySize, std::string& reason) const = 0;
    // nullptr, with the reason, when the key cannot be made.
    virtual std::unique_ptr<AesBlocks> Aes(const uint8_t* key, size_t keySize, std::string& reason) const = 0;
    virtual std::unique_ptr<Sha1Mac> HmacSha1(const uint8_t* key, size_t keySize, std::string& reason) const = 0;
};

// The system's primitives; nullptr where there are none (the native build),
// and AES entries are then refused as not supported.
const AesPrimitives* PlatformAesPrimitives();
