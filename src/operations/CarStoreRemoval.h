#pragma once
// Removing an add-on car from the car database and from the car store.

// Removes add-on car `car`, which no placeholder holds or has chosen: the car
// list loses its record and the assignment file gets the new car numbers, both
// in one step through the journal, so no kill or power cut can part them; the
// tables gCars, gPlaceholders and gAppliedPlaceholders take the new numbers;
// then the car's store folder is deleted. Throws SystemError when the files
// cannot be written (nothing has changed then) and std::runtime_error when the
// folder cannot be deleted (the car is off the lists then, and the next start
// deletes the folder).
void RemoveAddonCar(int car);
