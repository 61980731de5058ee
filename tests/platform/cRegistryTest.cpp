/*
 * Checks how cRegistry turns stored values of each registry type into a RegistryValue. The fixture
 * creates a per-process key under HKEY_CURRENT_USER, writes raw values with RegSetValueExA through
 * its own handle, and deletes the key tree afterwards. The reader is pointed at the class key and
 * section key once in SetUp. Each Read then names the value and fetches it. ValueType keeps
 * reporting the type of the last value actually found.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/cRegistry.h"

namespace {

class cRegistryTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id in the key name keeps test processes running side by side from sharing a
        // key.
        path_ = "Software\\VantrellTest\\Values" + std::to_string(GetCurrentProcessId());
        RegCreateKeyExA(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr);
        registry_.ClassKey(HKEY_CURRENT_USER);
        registry_.SectionKey(path_);
    }
    void TearDown() override {
        RegCloseKey(key_);
        // The handle is closed first, then RegDeleteTreeA removes the key together with every
        // value under it.
        RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());
    }
    void Store(const char* name, DWORD type, const void* data, DWORD size) {
        ASSERT_EQ(RegSetValueExA(key_, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    }
    RegistryValue Read(const char* name) {
        registry_.ValueKey(name);
        return registry_.Value();
    }

    std::string path_;
    HKEY key_ = nullptr;
    cRegistry registry_;
};

TEST_F(cRegistryTest, TextValuesLoseTheirTerminatorOnly) {
    // Sizes count the terminating NUL: 16 characters plus one make 17, and the empty string stores
    // a single byte.
    Store("path", REG_SZ, "C:\\Games\\NFSHP2\\", 17);
    Store("nul", REG_SZ, "", 1);
    Store("multi", REG_MULTI_SZ, "a\0b\0\0", 5);
    EXPECT_EQ(Read("path"), RegistryValue(std::string("C:\\Games\\NFSHP2\\")));
    EXPECT_EQ(registry_.ValueType(), static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(Read("nul"), RegistryValue(std::string()));
    // For REG_MULTI_SZ only the final NUL goes. The 5 stored bytes "a\0b\0\0" read back as 4,
    // keeping the NUL after each string.
    EXPECT_EQ(Read("multi"), RegistryValue(std::string("a\0b\0", 4)));
    EXPECT_EQ(registry_.ValueType(), static_cast<DWORD>(REG_MULTI_SZ));
}

TEST_F(cRegistryTest, ExpandableTextExpandsEnvironmentReferences) {
    // 13 is the 12 characters plus the NUL.
    Store("expand", REG_EXPAND_SZ, "%TEMP%\\x.zip", 13);
    char temp[MAX_PATH];
    // The expected text is built from the same variable the read expands, so the test holds on any
    // machine.
    GetEnvironmentVariableA("TEMP", temp, MAX_PATH);
    EXPECT_EQ(Read("expand").ToText(), std::string(temp) + "\\x.zip");
}

TEST_F(cRegistryTest, NumbersReadInBothByteOrders) {
    const unsigned char little[] = {0x78, 0x56, 0x34, 0x12};
    const unsigned char big[] = {0x12, 0x34, 0x56, 0x78};
    Store("dword", REG_DWORD, little, 4);
    Store("big", REG_DWORD_BIG_ENDIAN, big, 4);
    // The little-endian bytes of REG_DWORD and the big-endian bytes of REG_DWORD_BIG_ENDIAN both
    // read as 0x12345678.
    EXPECT_EQ(Read("dword"), RegistryValue(std::int32_t{0x12345678}));
    EXPECT_EQ(Read("big"), RegistryValue(std::int32_t{0x12345678}));
    EXPECT_EQ(registry_.ValueType(), static_cast<DWORD>(REG_DWORD_BIG_ENDIAN));
    // ToText writes numbers in decimal: 0x12345678 is 305419896.
    EXPECT_EQ(Read("dword").ToText(), "305419896");
}

TEST_F(cRegistryTest, OtherTypesAreRawBytes) {
    const unsigned char bytes[] = {0, 1, 2, 0xFF};
    Store("binary", REG_BINARY, bytes, 4);
    // Types without special handling keep every byte, including 0 and 0xFF.
    EXPECT_EQ(Read("binary"), RegistryValue(RegistryValue::Bytes{0, 1, 2, 0xFF}));
}

TEST_F(cRegistryTest, MissingValueGivesDefaultAndKeepsType) {
    Store("path", REG_SZ, "x", 2);
    Read("path");
    // A missing value reads as empty and does not reset the type left by the previous successful
    // read.
    EXPECT_TRUE(Read("absent").IsEmpty());
    EXPECT_EQ(registry_.ValueType(), static_cast<DWORD>(REG_SZ));
    // Once a default is set, later reads of missing values return it instead of an empty value.
    registry_.Default(RegistryValue(std::string("fallback")));
    EXPECT_EQ(Read("absent").ToText(), "fallback");
}

TEST_F(cRegistryTest, MissingKeyIsAbsent) {
    // No default is set here, so both the key check and the read report absence.
    registry_.SectionKey(path_ + "\\nothing here");
    EXPECT_FALSE(registry_.KeyExists());
    EXPECT_TRUE(Read("path").IsEmpty());
}

TEST_F(cRegistryTest, EmptySectionKeyOpensTheRoot) {
    // An empty section name opens the class key itself, which always exists.
    registry_.SectionKey("");
    EXPECT_TRUE(registry_.KeyExists());
    registry_.SectionKey(path_);
    EXPECT_TRUE(registry_.KeyExists());
}

}  // namespace
