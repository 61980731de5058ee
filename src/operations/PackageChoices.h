#pragma once
// What the player chose about a package before it is installed: its password
// and, for a package with variants, which of its entries to take.
#include <string>
#include <vector>

#include "archive/PackageListing.h"

class cUnzip;

struct PackageChoices {
    std::string password;        // empty: none given
    std::vector<bool> selected;  // by listing order; empty takes every entry
};

// The files of a listing made by cUnzip::Directory, in its order.
std::vector<ListedFile> ListedFiles(const cUnzip& listing);

enum class PasswordTrial { Right, Wrong, Failed };
// Tries `password` on the package's smallest encrypted entry: decrypted whole
// and checked (CRC, or AES's authentication code), nothing written. Wrong: the
// entry's password check refused it; Failed: `problems` says what went wrong.
PasswordTrial TryPackagePassword(const std::string& package, const std::vector<ListedFile>& files,
                                 const std::string& password, std::vector<std::string>& problems);
