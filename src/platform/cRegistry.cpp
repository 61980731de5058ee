/*
 * Reads one registry value, named by cRegistry's root key, section path and value name, and
 * converts it by type into a RegistryValue. String types become text, with environment variables
 * expanded for REG_EXPAND_SZ, the two DWORD types become a 32-bit integer, and any other type
 * stays raw bytes. Each read opens the key afresh, and when any step fails the configured default
 * is returned instead.
 */
#include "platform/cRegistry.h"

#include <cstring>

#include "platform/ScopedHandles.h"

namespace {

// The key opened for querying values; not valid when it cannot be opened.
ScopedKey OpenKey(HKEY root, const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return ScopedKey();
    return ScopedKey(key);
}

// Text data less its terminating NUL; zero bytes of data give the empty text.
std::string TextOf(const std::vector<std::uint8_t>& data) {
    if (data.empty()) return {};
    return std::string(reinterpret_cast<const char*>(data.data()), data.size() - 1);
}

std::string Expanded(const std::string& text) {
    DWORD needed = ExpandEnvironmentStringsA(text.c_str(), nullptr, 0);
    if (needed == 0) return text;
    std::string result(needed, '\0');
    DWORD written = ExpandEnvironmentStringsA(text.c_str(), result.data(), needed);
    // written counts the terminating NUL, so one character less is kept; a zero or out-of-range
    // answer gives the empty text.
    result.resize(written > 0 && written <= needed ? written - 1 : 0);
    return result;
}

std::int32_t Int32Of(const std::vector<std::uint8_t>& data, bool bigEndian) {
    std::uint8_t bytes[4] = {};
    // Data shorter than four bytes leaves the remaining bytes zero; bytes past the fourth are
    // ignored.
    std::memcpy(bytes, data.data(), data.size() < 4 ? data.size() : 4);
    if (bigEndian) {
        // Reversing puts the bytes in native order: 00 00 01 02 stored big-endian becomes 02 01 00
        // 00, which little-endian Windows reads as 258.
        std::swap(bytes[0], bytes[3]);
        std::swap(bytes[1], bytes[2]);
    }
    std::int32_t number;
    std::memcpy(&number, bytes, 4);
    return number;
}

RegistryValue Convert(DWORD type, const std::vector<std::uint8_t>& data) {
    switch (type) {
        case REG_SZ:
        case REG_MULTI_SZ:
            return RegistryValue(TextOf(data));
        case REG_EXPAND_SZ:
            return RegistryValue(Expanded(TextOf(data)));
        case REG_DWORD:
            return RegistryValue(Int32Of(data, false));
        case REG_DWORD_BIG_ENDIAN:
            return RegistryValue(Int32Of(data, true));
        default:
            return RegistryValue(data);
    }
}

}  // namespace

std::string RegistryValue::ToText() const {
    if (auto text = Text()) return *text;
    if (auto number = Number()) return std::to_string(*number);
    if (auto bytes = Data()) return std::string(bytes->begin(), bytes->end());
    return {};
}

bool cRegistry::KeyExists() const { return OpenKey(classKey_, sectionKey_).IsValid(); }

RegistryValue cRegistry::Value() {
    ScopedKey key = OpenKey(classKey_, sectionKey_);
    if (!key.IsValid()) return default_;
    DWORD type = REG_NONE, size = 0;
    LONG status = RegQueryValueExA(key.get(), valueKey_.c_str(), nullptr, &type, nullptr, &size);
    // The sizing query passes no buffer, so ERROR_MORE_DATA counts as success here too.
    if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA) return default_;
    // The value may grow between the two queries: read until it fits.
    std::vector<std::uint8_t> data;
    do {
        data.resize(size);
        status = RegQueryValueExA(key.get(), valueKey_.c_str(), nullptr, &type, data.data(), &size);
    } while (status == ERROR_MORE_DATA);
    if (status != ERROR_SUCCESS) return default_;
    // The final query reports the bytes actually stored, which may be fewer than the buffer holds.
    data.resize(size);
    // ValueType changes only after a successful read; whenever the default is returned, it keeps
    // the type of the last value read.
    valueType_ = type;
    return Convert(type, data);
}
