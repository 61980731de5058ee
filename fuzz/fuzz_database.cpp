// Feeds arbitrary car database files to the readers: three texts (car list,
// placeholder list, assignment) separated by NUL bytes. Reading must either
// give tables whose every car index lies inside the car list, or a DatabaseError.
#include <cstddef>
#include <cstdint>
#include <string>

#include "database/DatabaseFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size), parts[3];
    for (std::size_t start = 0, part = 0; part < 3 && start <= input.size(); ++part) {
        std::size_t end = part < 2 ? input.find('\0', start) : std::string::npos;
        if (end == std::string::npos) end = input.size();
        parts[part] = input.substr(start, end - start);
        start = end + 1;
    }
    try {
        OneBasedTable<CarEntry> cars = ParseCarList(parts[0], "car");
        OneBasedTable<PlaceholderEntry> placeholders =
            ParsePlaceholders(parts[1], "base", parts[2], "assoc", cars.Count());
        for (int i = 1; i <= placeholders.Count(); ++i)
            if (placeholders(i).CarIndex < 1 || placeholders(i).CarIndex > cars.Count()) __builtin_trap();
    } catch (const DatabaseError&) {
    }
    return 0;
}
