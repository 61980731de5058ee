#pragma once
// A small game installation, CD and program folder in a temporary folder, with
// the car tables loaded as the database would load them:
//   placeholders 911t, f50, xkr, each holding its stock car (cars 1 to 3);
//   car 4 "Falcon GT" by "  Ann " built on f50 (cardata\car00001),
//   car 5 "XKR Special" without author built on xkr (cardata\car00002).
// The CD's files are read-only, as on a real CD. The kept copy of the stock
// cars is there, as a start with the CD leaves it.
#include <map>
#include <string>

#include "support/TempFolder.h"

class SampleGame {
public:
    SampleGame();
    ~SampleGame();

private:
    TempFolder root_;

public:
    std::string game, cd, app;  // gGameDir, gCdDrive, gAppDir

    std::string GameCar(const std::string& folder) const { return game + "cars\\" + folder; }
    std::string CdCar(const std::string& folder) const { return cd + "Cars\\" + folder; }
    std::string KeptCar(const std::string& folder) const { return app + "stockcars\\" + folder; }
    std::string AssignmentFile() const { return app + "vantrell.assoc.cfg"; }
    // The car list and the assignment file, as the tables gCars and gAppliedPlaceholders now say.
    void WriteDatabase() const;
};

// Every file directly in a folder (hidden ones too) with its bytes.
std::map<std::string, std::string> FolderContents(const std::string& folder);
