/*
 * Creates a file only as new, under a random name beside `stem`, drawing another name while one is
 * taken, for at most kNameDraws draws.
 */
#include "platform/NewFile.h"

#include <cstdio>
#include <random>

#include "platform/Errors.h"
#include "platform/FileSteps.h"

namespace {

// A name taken already is drawn again; so many taken names mean something else is wrong.
constexpr int kNameDraws = 16;

std::string RandomHex() {
    std::random_device random;
    char text[17];
    // Two 32-bit draws printed as 8 hex digits each fill the 16 digits and terminator of text.
    std::snprintf(text, sizeof text, "%08x%08x", random(), random());
    return text;
}

}  // namespace

ScopedFile CreateNewTemporaryFile(const std::string& stem, std::string& path) {
    for (int draw = 1;; ++draw) {
        path = stem + "vtz" + RandomHex() + ".tmp";
        AnnounceFileStep(FileStep::CreateFile, path);
        ScopedFile file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (file.IsValid()) return file;
        DWORD error = GetLastError();
        // Only "exists" errors draw again; on the 16th failed draw that error is thrown too.
        if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || draw == kNameDraws)
            throw SystemError("Could not create", path, error);
    }
}
