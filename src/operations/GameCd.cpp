/*
 * Searches for the game CD with the search shown, and keeps asking the player until the disc is
 * found or they give up.
 */
#include "operations/GameCd.h"

#include "game/GameInstall.h"
#include "operations/Front.h"
#include "platform/Host.h"

bool FindGameCd() {
    ShowProgress(Progress::Step::CheckingForCd);
    CdSearch search = LocateGameCd();
    if (search.otherDrive) {
        ShowProgress({Progress::Step::UsingCdDrive, gCdDrive});
        // This gives the player time to read which drive is used.
        TheFront().Linger();
    }
    TheFront().HideWhenIdle();
    return search.found;
}

void EnsureGameCd() {
    while (!FindGameCd()) {
        TheFront().Hide();
        if (!TheFront().AskForCd(gRegistryCdDrive)) EndProgramAtOnce();
    }
}
