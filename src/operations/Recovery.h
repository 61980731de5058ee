#pragma once
// Start-up's recovery stage: after the database is loaded and before the main
// window shows, it finishes or takes back the change that a kill or power cut
// interrupted (the journal), and clears every leftover of ours from the
// game's cars folder. It says nothing when there was nothing to do, and tells
// in one notice what it did otherwise. It asks for the CD only when it must
// rebuild a car folder whose stock car has no kept copy. Cut short itself, it
// is finished by the next start.
// A folder it must delete but cannot (a file held open) never stops the
// start: it is told of once and left for the next starts (operations/Leftovers).

#include <stdexcept>

// `databaseGenerated`: the database was written afresh at this start, so the
// journal's car numbers name other cars. When a step cannot be done now (a
// file held open, a folder missing from the CD), the player is told what and
// why, the journal is kept, and the start goes on: no change is made until
// FinishInterruptedWork succeeds.
void RecoverInterruptedWork(bool databaseGenerated);

// The change cut short when the program last ran cannot be finished yet;
// what() is the reason. No change is made until it is.
struct UnfinishedWork : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Called first by every change: finishes what start-up could not, or throws
// UnfinishedWork while it still cannot.
void FinishInterruptedWork();
