#pragma once
#include "BenchClock.h"
#include "operations/Front.h"
#include "ui/PlayerFront.h"
#include "ui/frmStatus.h"

// The program shows its notices with its windows already up and their text
// drawn; the first window and the first text of a process pay for connecting to
// the display and loading the font, which is no part of copying. The work
// speaks through the program's own front, and its notices go to the program's
// own board, as in the program.
inline void WarmUpWindowSystem() {
    InstallNoticeBoard(&StatusNoticeBoard());
    InstallFront(&WindowsFront());
    ShowStatus("Copying file body.geo for 'f50'...");
    HideStatus();
}
