#pragma once
// How the changes and the start-up speak to the player: they say what they
// are doing and ask what they need in typed values; the front that the
// program installs words and shows them (the windows' front in ui). No text
// for the player is made here.
#include <string>
#include <vector>

#include "operations/RecoveryPlan.h"

// What a change or the start-up is doing, shown while it runs.
struct Progress {
    enum class Step {
        CheckingForCd,
        UsingCdDrive,  // `name`: the drive it was found in, not the one the game was installed from
        GeneratingCarData,
        KeepingStockCar,    // `number` of `count`
        CheckingCarFolder,  // `number` of `count`
        NoChanges,
        ApplyingChanges,
        DeletingOldCarFiles,
        CopyingFile,  // `name` for the placeholder `placeholder`
        ChangesApplied,
        PreparingExtraction,
        ExtractingFile,  // `name`
        ExtractionComplete,
        UpdatingCarList,
        CleaningUp,
        AddingFailed,
        PasswordRefused,
    };
    Step step;
    std::string name{}, placeholder{};
    int number = 0, count = 0;
    bool operator==(const Progress&) const = default;
};

class Front {
public:
    virtual ~Front() = default;
    virtual void Show(const Progress& progress) = 0;
    // The notice that ends a step stays up long enough to be read.
    virtual void Linger() = 0;
    virtual void Hide() = 0;
    // Hides the notice once window events next run, unless a Show comes
    // first: a notice that the next step replaces at once stays up instead.
    virtual void HideWhenIdle() = 0;
    // The CD is in no drive (`installationDrive` is the one the game was
    // installed from): true when the player wants it looked for again.
    virtual bool AskForCd(const std::string& installationDrive) = 0;
    // What start-up finished or took back of a change that was cut short.
    virtual void TellRecovered(const std::vector<RecoveryNotice>& done) = 0;
    // Deletions that could not be done now, each with its reason: left for the next starts.
    virtual void TellLeftForNextStart(const std::vector<std::string>& failures) = 0;
    // Start-up could not finish a change that was cut short, for `reason`.
    virtual void TellUnfinished(const std::string& reason) = 0;
    // No CD was found in `searchedDrives`, and neither a database nor a kept
    // copy exists: true to take the stock cars from the game's own car
    // folders in `gameCarsFolder` instead.
    virtual bool TakeGameFolders(const std::vector<std::string>& searchedDrives,
                                 const std::string& gameCarsFolder) = 0;
    // The kept copy could not be made or tidied now, for `reason`; the start
    // goes on, and a rebuild makes the copy it needs or says why not.
    virtual void TellKeptCopyFailed(const std::string& reason) = 0;
};

// The front from now on, borrowed; nullptr puts back the silent one, which
// shows nothing and answers every question no.
void InstallFront(Front* front);
Front& TheFront();

// Shorthands for the progress that most steps show.
void ShowProgress(Progress::Step step);
void ShowProgress(const Progress& progress);
