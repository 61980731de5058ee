/*
 * Writes the user's car choices into the game and starts the game. When nothing is pending,
 * ApplyChanges only shows a notice. Otherwise it finishes interrupted work and rebuilds each
 * placeholder folder whose car changed, sharing one set of held folders. It then clears the
 * journal and shows the final notice.
 */
#include "operations/Apply.h"

#include <windows.h>

#include <string>

#include "database/CarDatabase.h"
#include "database/DataFolder.h"
#include "game/GameInstall.h"
#include "operations/CarFolderRebuild.h"
#include "operations/Front.h"
#include "operations/Journal.h"
#include "operations/Recovery.h"
#include "platform/Host.h"

namespace {

void ShowFinalNotice(Progress::Step step) {
    ShowProgress(step);
    TheFront().Linger();
    TheFront().Hide();
}

}  // namespace

void ApplyChanges() {
    if (!HasPendingChanges()) {
        ShowFinalNotice(Progress::Step::NoChanges);
        return;
    }
    // A journal left by an earlier kill is acted on here, before the rebuilds below write or clear
    // it.
    FinishInterruptedWork();
    ShowProgress(Progress::Step::ApplyingChanges);
    // The stock files come from the kept copy: the CD is looked for only for a
    // placeholder that has none yet.
    RebuildFolders held;
    for (int i = 1; i <= gPlaceholders.Count(); ++i) {
        // Placeholders are numbered from 1, and a placeholder whose car is already applied is left
        // alone.
        if (gPlaceholders(i).CarIndex == gAppliedPlaceholders(i).CarIndex) continue;
        RebuildCarFolder(i, gPlaceholders(i).CarIndex, held);
    }
    ClearJournal(gAppDir);
    ShowFinalNotice(Progress::Step::ChangesApplied);
}

void RunGame() {
    if (HasPendingChanges()) ApplyChanges();
    // The last character of gGameDir is dropped; an empty gGameDir is passed as it is, since
    // substr would fail on it.
    std::string workingFolder = gGameDir.empty() ? gGameDir : gGameDir.substr(0, gGameDir.size() - 1);
    TheHost().ShellOpen(GameProgram(), workingFolder);
}
