#pragma once
// A game or a program folder under Program Files: Vantrell runs with the
// user's own rights, so without administrator rights it could not change them.
#include <string>

// Checks that a file can be created and removed in the game's cars folder and
// in the program's folder. When access is denied, names the folders and asks
// whether to start again as administrator with the same arguments: Yes ends
// this instance once the new one has been asked for; No goes on. The new one
// waits for this one to end and then runs in its place (app/SingleInstance).
void OfferAdministratorRestart(const std::string& arguments);
