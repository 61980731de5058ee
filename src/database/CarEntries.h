#pragma once
// The records of the car database and the tables that hold them. No window
// code here: the database formats build and are tested natively too.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

struct PlaceholderEntry {
    std::string Folder;  // placeholder folder under the game's cars folder, lower case
    short CarIndex = 0;  // index into gCars
    bool operator==(const PlaceholderEntry&) const = default;
};

struct CarEntry {
    std::string Name;
    std::string Author;
    std::string Base;        // the placeholder folder the car is built on
    std::string DataFolder;  // its folder under "cardata"; "blank" for stock cars
    bool operator==(const CarEntry&) const = default;
};

// A table indexed from 1, as the database files number their entries.
template <class T>
class OneBasedTable {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    T& operator()(int index) { return items_.at(static_cast<std::size_t>(index - 1)); }
    const T& operator()(int index) const { return items_.at(static_cast<std::size_t>(index - 1)); }
    void Add(T item) { items_.push_back(std::move(item)); }
    void Clear() { items_.clear(); }
    bool operator==(const OneBasedTable&) const = default;

private:
    std::vector<T> items_;
};

// A database file that is damaged or foreign: what() names the file and what is
// wrong, and says that -config rebuilds the database.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
