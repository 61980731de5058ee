#pragma once
// The stock cars the program knows, from the built-in "CARNAMES" table.
#include <string>
#include <vector>

// The table's strings in stored order: folder, display name, folder, ...
std::vector<std::string> StockCarTable();
bool IsStockCar(const std::string& folder);
std::string StockCarName(const std::string& folder);
