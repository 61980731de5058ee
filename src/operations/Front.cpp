/*
 * Holds the front that every change and the start-up speak through. It starts as a silent front
 * that shows nothing and answers every question no, so calls work before any window front is
 * installed.
 */
#include "operations/Front.h"

namespace {

class SilentFront final : public Front {
public:
    void Show(const Progress&) override {}
    void Linger() override {}
    void Hide() override {}
    void HideWhenIdle() override {}
    bool AskForCd(const std::string&) override { return false; }
    void TellRecovered(const std::vector<RecoveryNotice>&) override {}
    void TellLeftForNextStart(const std::vector<std::string>&) override {}
    void TellUnfinished(const std::string&) override {}
    bool TakeGameFolders(const std::vector<std::string>&, const std::string&) override { return false; }
    void TellKeptCopyFailed(const std::string&) override {}
};

SilentFront gSilent;
Front* gFront = &gSilent;

}  // namespace

// Null restores the silent front, so gFront is never null.
void InstallFront(Front* front) { gFront = front ? front : &gSilent; }

Front& TheFront() { return *gFront; }

void ShowProgress(Progress::Step step) { gFront->Show({step}); }

void ShowProgress(const Progress& progress) { gFront->Show(progress); }
