// WinZip AES's primitives through Windows' CNG. bcrypt.dll is bound at the
// first AES entry, from the system folder: most runs never open one.
#include <windows.h>
#include <bcrypt.h>

#include <cstdio>
#include <type_traits>

#include "archive/AesPrimitives.h"
#include "platform/Host.h"

namespace {

// Pointers into bcrypt.dll, each filled by name. Any of them can be null when the system's
// bcrypt.dll lacks that function.
struct Cng {
    decltype(&BCryptOpenAlgorithmProvider) open;
    decltype(&BCryptSetProperty) setProperty;
    decltype(&BCryptGenerateSymmetricKey) makeKey;
    decltype(&BCryptDestroyKey) destroyKey;
    decltype(&BCryptEncrypt) encrypt;
    decltype(&BCryptDeriveKeyPBKDF2) derive;
    decltype(&BCryptCreateHash) createHash;
    decltype(&BCryptHashData) hashData;
    decltype(&BCryptFinishHash) finishHash;
    decltype(&BCryptDestroyHash) destroyHash;
    // Every AES and HMAC operation needs all ten pointers, so a single missing one makes AES
    // unusable.
    bool Complete() const {
        return open && setProperty && makeKey && destroyKey && encrypt && derive && createHash && hashData &&
               finishHash && destroyHash;
    }
};

const Cng& TheCng() {
    // The lambda runs once, on the first call. remove_reference_t turns the reference to a field
    // into the pointer type that LateBound is asked for.
    static const Cng cng = [] {
        auto bound = [](auto& function, const char* name) {
            function = LateBound<std::remove_reference_t<decltype(function)>>("bcrypt.dll", name);
        };
        Cng found{};
        bound(found.open, "BCryptOpenAlgorithmProvider");
        bound(found.setProperty, "BCryptSetProperty");
        bound(found.makeKey, "BCryptGenerateSymmetricKey");
        bound(found.destroyKey, "BCryptDestroyKey");
        bound(found.encrypt, "BCryptEncrypt");
        bound(found.derive, "BCryptDeriveKeyPBKDF2");
        bound(found.createHash, "BCryptCreateHash");
        bound(found.hashData, "BCryptHashData");
        bound(found.finishHash, "BCryptFinishHash");
        bound(found.destroyHash, "BCryptDestroyHash");
        return found;
    }();
    return cng;
}

// Returns true on failure and puts the call's name and its NTSTATUS in hex into `reason`. snprintf
// cuts the message short rather than overflowing the 96-byte buffer.
bool Failed(NTSTATUS status, const char* call, std::string& reason) {
    if (BCRYPT_SUCCESS(status)) return false;
    char text[96];
    std::snprintf(text, sizeof text, "the system's %s failed (status 0x%08lx)", call,
                  static_cast<unsigned long>(status));
    reason = text;
    return true;
}

// The two algorithms, opened once: AES in ECB mode, and SHA-1 for HMAC.
struct Algorithms {
    // Opened on the first use and kept open for the rest of the run.
    BCRYPT_ALG_HANDLE aes = nullptr, hmac = nullptr;
    std::string problem;  // why they cannot be had; empty when they can
};

const Algorithms& TheAlgorithms() {
    static const Algorithms algorithms = [] {
        Algorithms opened;
        const Cng& cng = TheCng();
        if (!cng.Complete()) {
            opened.problem = "the system's bcrypt.dll lacks functions AES needs";
            return opened;
        }
        // The first failure stops the others and is the one told.
        std::string& why = opened.problem;
        // ECB mode makes Encrypt work on each 16-byte block on its own, with no IV. sizeof on the
        // wide string literal counts its terminating null, which BCryptSetProperty expects as part
        // of the string.
        bool aesOpened = !Failed(cng.open(&opened.aes, BCRYPT_AES_ALGORITHM, nullptr, 0),
                                 "BCryptOpenAlgorithmProvider", why) &&
                         !Failed(cng.setProperty(opened.aes, BCRYPT_CHAINING_MODE,
                                                 reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(BCRYPT_CHAIN_MODE_ECB)),
                                                 sizeof BCRYPT_CHAIN_MODE_ECB, 0),
                                 "BCryptSetProperty", why);
        // HMAC is opened only after AES succeeded, so `problem` holds only the first failure. If
        // the HMAC open fails, Usable refuses every operation, including AES.
        if (aesOpened)
            Failed(cng.open(&opened.hmac, BCRYPT_SHA1_ALGORITHM, nullptr, BCRYPT_ALG_HANDLE_HMAC_FLAG),
                   "BCryptOpenAlgorithmProvider", why);
        return opened;
    }();
    return algorithms;
}

// Owns a CNG key handle, which the destructor destroys.
class CngAesBlocks final : public AesBlocks {
public:
    explicit CngAesBlocks(BCRYPT_KEY_HANDLE key) : key_(key) {}
    ~CngAesBlocks() override { TheCng().destroyKey(key_); }
    // Encrypts in place: the same buffer is both input and output. No padding flag is passed, so
    // `count` has to be a whole number of 16-byte blocks.
    bool Encrypt(uint8_t* data, size_t count, std::string& reason) override {
        ULONG written = 0;
        return !Failed(TheCng().encrypt(key_, data, static_cast<ULONG>(count), nullptr, nullptr, 0, data,
                                        static_cast<ULONG>(count), &written, 0),
                       "BCryptEncrypt", reason);
    }

private:
    BCRYPT_KEY_HANDLE key_;
};

// The hash object was created with a key, so Add feeds an HMAC-SHA1 and Finish writes the
// kSha1Size-byte code into `code`.
class CngSha1Mac final : public Sha1Mac {
public:
    explicit CngSha1Mac(BCRYPT_HASH_HANDLE hash) : hash_(hash) {}
    ~CngSha1Mac() override { TheCng().destroyHash(hash_); }
    bool Add(const uint8_t* data, size_t count, std::string& reason) override {
        return !Failed(TheCng().hashData(hash_, const_cast<PUCHAR>(data), static_cast<ULONG>(count), 0),
                       "BCryptHashData", reason);
    }
    bool Finish(uint8_t (&code)[kSha1Size], std::string& reason) override {
        return !Failed(TheCng().finishHash(hash_, code, kSha1Size, 0), "BCryptFinishHash", reason);
    }

private:
    BCRYPT_HASH_HANDLE hash_;
};

class CngAesPrimitives final : public AesPrimitives {
public:
    // Passing the HMAC handle makes BCryptDeriveKeyPBKDF2 use HMAC-SHA1 as its PRF, and it writes
    // `keySize` bytes straight into `key`.
    bool DeriveKey(std::string_view password, const uint8_t* salt, size_t saltSize, uint32_t iterations,
                   uint8_t* key, size_t keySize, std::string& reason) const override {
        if (!Usable(reason)) return false;
        return !Failed(TheCng().derive(TheAlgorithms().hmac,
                                       reinterpret_cast<PUCHAR>(const_cast<char*>(password.data())),
                                       static_cast<ULONG>(password.size()), const_cast<PUCHAR>(salt),
                                       static_cast<ULONG>(saltSize), iterations, key, static_cast<ULONG>(keySize), 0),
                       "BCryptDeriveKeyPBKDF2", reason);
    }
    // Returns null with a reason when the algorithms could not be opened or CNG refuses the key,
    // for instance a length other than 16, 24 or 32 bytes.
    std::unique_ptr<AesBlocks> Aes(const uint8_t* key, size_t keySize, std::string& reason) const override {
        BCRYPT_KEY_HANDLE handle = nullptr;
        if (!Usable(reason) || Failed(TheCng().makeKey(TheAlgorithms().aes, &handle, nullptr, 0,
                                                        const_cast<PUCHAR>(key), static_cast<ULONG>(keySize), 0),
                                      "BCryptGenerateSymmetricKey", reason))
            return nullptr;
        return std::make_unique<CngAesBlocks>(handle);
    }
    std::unique_ptr<Sha1Mac> HmacSha1(const uint8_t* key, size_t keySize, std::string& reason) const override {
        BCRYPT_HASH_HANDLE handle = nullptr;
        if (!Usable(reason) || Failed(TheCng().createHash(TheAlgorithms().hmac, &handle, nullptr, 0,
                                                           const_cast<PUCHAR>(key), static_cast<ULONG>(keySize), 0),
                                      "BCryptCreateHash", reason))
            return nullptr;
        return std::make_unique<CngSha1Mac>(handle);
    }

private:
    // The first call opens the algorithms. Each call copies the stored problem into `reason`; an
    // empty problem means AES and HMAC are ready.
    static bool Usable(std::string& reason) {
        reason = TheAlgorithms().problem;
        return reason.empty();
    }
};

}  // namespace

const AesPrimitives* PlatformAesPrimitives() {
    // A single instance for the whole run, so the returned pointer stays valid.
    static const CngAesPrimitives primitives;
    return &primitives;
}
