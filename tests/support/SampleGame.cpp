/*
 * Lays out a sample installation in a temporary folder and points the program's global folders and
 * car tables at it; the destructor empties the tables again. The constructor writes both
 * executables, three stock files per placeholder into the game, the read-only CD and the kept
 * copy, and the program folder's cardata. WriteDatabase turns the tables into the files the
 * program reads.
 */
#include "support/SampleGame.h"

#include <windows.h>

#include "database/CarDatabase.h"
#include "database/DataFolder.h"
#include "database/DatabaseFormat.h"
#include "game/GameInstall.h"

namespace {

constexpr const char* kStockFiles[] = {"body.geo", "car.ini", "skin00.tga"};
constexpr const char* kPlaceholders[] = {"911t", "f50", "xkr"};

// Each file holds a line naming itself and the car, e.g. "stock car.ini of f50"; read-only is set
// after writing, and WriteFile clears it before any later rewrite.
void WriteStockCar(const std::string& folder, const std::string& car, bool readOnly) {
    for (const char* file : kStockFiles) {
        std::string path = folder + "\\" + file;
        WriteFile(path, std::string("stock ") + file + " of " + car);
        if (readOnly) SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    }
}

}  // namespace

// root_ is declared above game, cd and app, so it exists before the three paths are built from it.
SampleGame::SampleGame()
    : game(root_ / "game\\"), cd(root_ / "cd\\"), app(root_ / "app\\") {
    WriteFile(game + "NFSHP2.exe", "game");
    WriteFile(cd + "NFSHP2.exe", "game");
    for (const char* folder : kPlaceholders) {
        WriteStockCar(GameCar(folder), folder, false);
        WriteStockCar(CdCar(folder), folder, true);
        WriteStockCar(KeptCar(folder), folder, false);
    }
    MakeFolders(app + "cardata\\blank");
    WriteFile(app + "cardata\\car00001\\skin00.tga", "Falcon skin");
    WriteFile(app + "cardata\\car00001\\falcon.geo", "Falcon body");
    WriteFile(app + "cardata\\car00002\\xkr.tex", "XKR texture");

    gGameDir = game;
    gRegistryCdDrive = gCdDrive = cd;
    gAppDir = app;
    gCars.Clear();
    gCars.Add({"Porsche 911 Turbo", "EA", "911t", "blank"});
    gCars.Add({"Ferrari F50", "EA", "f50", "blank"});
    gCars.Add({"Jaguar XKR", "EA", "xkr", "blank"});
    gCars.Add({"Falcon GT", "  Ann ", "f50", "car00001"});
    gCars.Add({"XKR Special", "", "xkr", "car00002"});
    gPlaceholders.Clear();
    short car = 0;
    // The pre-increment numbers the placeholders 911t 1, f50 2 and xkr 3.
    for (const char* folder : kPlaceholders) gPlaceholders.Add({folder, ++car});
    gAppliedPlaceholders = gPlaceholders;
}

SampleGame::~SampleGame() {
    gPlaceholders.Clear();
    gAppliedPlaceholders.Clear();
    gCars.Clear();
}

void SampleGame::WriteDatabase() const {
    std::string carList;
    // gCars is indexed from 1 to Count, so cars 1 to 5 are written in table order.
    for (int k = 1; k <= gCars.Count(); ++k) carList += CarRecordText(gCars(k));
    WriteFile(app + kCarListFile, carList);
    WriteFile(AssignmentFile(), AssignmentFileText(gAppliedPlaceholders));
}

std::map<std::string, std::string> FolderContents(const std::string& folder) {
    std::map<std::string, std::string> contents;
    for (const std::string& name : FilesIn(folder)) contents[name] = ReadFile(folder + "\\" + name);
    return contents;
}
