#pragma once
// The bytes of the three car database files, and reading them back with every
// check that keeps a damaged or foreign database out of the tables. Every line
// ends with CR LF.
#include <string>
#include <vector>

#include "database/CarEntries.h"

// The files in the program's folder.
inline constexpr char kPlaceholderListFile[] = "vantrell.base.cfg";
inline constexpr char kCarListFile[] = "vantrell.car.cfg";
inline constexpr char kAssignmentFile[] = "vantrell.assoc.cfg";

// The longest car name or author, in characters: what the car information
// dialog's boxes take, and what every list of the main window shows whole.
inline constexpr std::size_t kLongestCarText = 255;
// Why a car's `what` ("name", "author") cannot be kept; empty when it can.
std::string CarTextRefusal(const std::string& what, const std::string& text);

// A folder name that stays inside the folder it is put behind.
bool IsPlainFolderName(const std::string& name);

// "phcount= P ", then "ph<k>=<folder>" for each folder, then an empty line.
std::string PlaceholderListText(const std::vector<std::string>& folders);
// The four lines of one car: name, author, base, data folder.
std::string CarRecordText(const CarEntry& car);
// The records of every car, in table order.
std::string CarListText(const OneBasedTable<CarEntry>& cars);
// "<folder>=<car index>" for each placeholder, in table order.
std::string AssignmentFileText(const OneBasedTable<PlaceholderEntry>& placeholders);

// The cars of a car list file. `path` names the file in the DatabaseError
// thrown when the text is not a car list.
OneBasedTable<CarEntry> ParseCarList(const std::string& text, const std::string& path);

// The placeholders of the placeholder list, each with the car the assignment
// gives it, checked against a car list of `carCount` cars. Throws DatabaseError
// naming the file at fault.
OneBasedTable<PlaceholderEntry> ParsePlaceholders(const std::string& listText, const std::string& listPath,
                                                  const std::string& assignmentText,
                                                  const std::string& assignmentPath, int carCount);
