#pragma once
// Installing one add-on car package: its files into a new car store folder and
// its record at the end of the car list, in one step that no kill leaves half
// done (the journal names the store folder while it is being filled).
#include <string>

#include "operations/PackageChoices.h"

// The car as the car list records it: its name, its author and the placeholder
// folder (the stock car) it replaces.
struct NewCar {
    std::string name;
    std::string author;
    std::string base;
};

// Extracts `package` (its path in UTF-8; with the password and only the
// entries the player chose) into a new car store folder and adds `car` to the
// car list (and so to gCars), telling its steps through the front. Every
// failure throws, naming the package (a PackageFailure, in UTF-8) or the path
// and the reason; a package that is not wholly extracted is one, with what the
// extractor found wrong. A car that is not added leaves nothing behind, and
// the notice is hidden.
void InstallAddon(const std::string& package, const NewCar& car, const PackageChoices& choices = {});
