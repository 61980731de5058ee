// Copies every car folder of a car set as a rebuild does and prints the
// seconds the copying took: with a notice per file, as applying changes does,
// or with "quiet" as a third argument, without notices.
#include <windows.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "operations/CarFolderRebuild.h"
#include "platform/FileOps.h"
#include "platform/HeldFolder.h"
#include "platform/Listing.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: bench_copy SOURCE_FOLDER DESTINATION_FOLDER [quiet]\n");
        return 2;
    }
    std::string source = std::string(argv[1]) + "\\", destination = std::string(argv[2]) + "\\";
    bool quiet = argc == 4 && std::string(argv[3]) == "quiet";
    WarmUpWindowSystem();
    try {
        double start = Now();
        CreateFolder(destination);
        int folders = 0;
        for (const std::string& car : ListNames(source + "*.*", Listing::WithFolders)) {
            if (car == "." || car == "..") continue;
            CreateFolder(destination + car);
            if (quiet)
                CopyFolderFiles(source + car, destination + car);
            else {
                std::vector<std::string> made;  // made empty just now, as a rebuild's folder is
                CopyCarFiles(HeldFolder(source + car), HeldFolder(destination + car), made, car);
            }
            ++folders;
        }
        std::printf("%d folders copied in %.3f s\n", folders, Now() - start);
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
}
