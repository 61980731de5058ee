/*
 * Reads the stock car table from the program's HP2 "CARNAMES" resource in US English, splits it at
 * CR LF into alternating folder and display-name strings, and looks folders up in it. Each
 * IsStockCar or StockCarName call loads and splits the table afresh.
 */
#include "game/StockCars.h"

#include <windows.h>

#include <stdexcept>

#include "platform/Text.h"

namespace {

std::string LoadCarNamesText() {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceExA(module, "HP2", "CARNAMES", MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const char* data = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    if (!data)
        throw std::runtime_error(
            "The stock car table (resource HP2 \"CARNAMES\") is missing from the program. Please reinstall Vantrell.");
    std::string text(data, SizeofResource(module, found));
    // The resource is padded with NULs that belong to no name.
    text.erase(text.find_last_not_of('\0') + 1);
    return text;
}

// Position of the folder name in the table, or -1.
int FindFolder(const std::vector<std::string>& table, const std::string& folder) {
    std::string wanted = AsciiLower(folder);
    // Only even positions hold folders; the lowered name is compared exactly, so a folder stored
    // with capitals never matches.
    for (std::size_t i = 0; i < table.size(); i += 2)
        if (table[i] == wanted) return static_cast<int>(i);
    return -1;
}

}  // namespace

std::vector<std::string> StockCarTable() {
    std::string text = LoadCarNamesText();
    std::vector<std::string> strings;
    for (std::string_view piece : SplitAtCrLf(text)) strings.emplace_back(piece);
    return strings;
}

bool IsStockCar(const std::string& folder) { return FindFolder(StockCarTable(), folder) >= 0; }

std::string StockCarName(const std::string& folder) {
    std::vector<std::string> table = StockCarTable();
    int position = FindFolder(table, folder);
    if (position < 0 || position + 1 >= static_cast<int>(table.size())) return {};
    return table[position + 1];
}
