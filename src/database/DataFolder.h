#pragma once
// The program's data folder: its own folder, which holds the database files
// and the car store, and the names of the folders in the store.
#include <string>

// The folder of the program's own executable, ending with a backslash. Set
// once by start-up, then only read.
extern std::string gAppDir;

// The car store's name in the program's folder.
inline constexpr char kCarStoreName[] = "cardata";
// The store folder that every stock car names; an add-on car has one of its own.
inline constexpr char kStockDataFolder[] = "blank";

// The kept copy of the stock cars' files, beside the car store: the stock
// files that rebuilds take, so that the game CD is needed only to make it.
inline constexpr char kKeptCopyName[] = "stockcars";

// The program's car store (no trailing backslash), and one car's folder in it.
std::string CarStoreFolder();
std::string CarDataFolder(const std::string& dataFolder);
// The kept copy (no trailing backslash), and one stock car's folder in it.
std::string KeptCopyFolder();
std::string KeptCarFolder(const std::string& placeholder);

// The store folder that Add Car makes for the number 0 to 99999: "car" and five digits.
std::string StoreFolderName(int number);
// True for such a name.
bool IsStoreFolderName(const std::string& name);
