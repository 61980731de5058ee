#pragma once
// Read-only access to one registry key and one of its values at a time.
#include <windows.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// A registry value as read: nothing, text, a 32-bit integer or raw bytes.
class RegistryValue {
public:
    using Bytes = std::vector<std::uint8_t>;
    RegistryValue() = default;
    RegistryValue(std::string text) : data_(std::move(text)) {}
    RegistryValue(std::int32_t number) : data_(number) {}
    RegistryValue(Bytes bytes) : data_(std::move(bytes)) {}

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(data_); }
    const std::string* Text() const { return std::get_if<std::string>(&data_); }
    const std::int32_t* Number() const { return std::get_if<std::int32_t>(&data_); }
    const Bytes* Data() const { return std::get_if<Bytes>(&data_); }
    // Text as start-up uses it: empty for nothing, decimal for a number, bytes as characters.
    std::string ToText() const;
    bool operator==(const RegistryValue&) const = default;

private:
    std::variant<std::monostate, std::string, std::int32_t, Bytes> data_;
};

class cRegistry {
public:
    HKEY ClassKey() const { return classKey_; }
    void ClassKey(HKEY root) { classKey_ = root; }
    const std::string& SectionKey() const { return sectionKey_; }
    void SectionKey(const std::string& path) { sectionKey_ = path; }
    const std::string& ValueKey() const { return valueKey_; }
    void ValueKey(const std::string& name) { valueKey_ = name; }
    const RegistryValue& Default() const { return default_; }
    void Default(const RegistryValue& value) { default_ = value; }
    DWORD ValueType() const { return valueType_; }

    // False for every key that cannot be opened for querying values.
    bool KeyExists() const;
    // The value named ValueKey, or a copy of Default when it cannot be read.
    RegistryValue Value();

private:
    HKEY classKey_ = nullptr;
    std::string sectionKey_;
    std::string valueKey_;
    RegistryValue default_;
    DWORD valueType_ = REG_NONE;
};
