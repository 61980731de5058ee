// Applies a change of every placeholder of a sample game at once (each to an
// add-on car built on it) and prints the seconds ApplyChanges took. The final
// one-second pause that keeps the last notice readable is left out: once that
// notice is up (the windows' front says so, without asking the windows), the
// clock this program gives ApplyChanges runs two seconds ahead at each
// reading. Until then it is the real one, as every other wait and the copies'
// event checks see it.
// Usage: bench_apply [keep] GAME_FOLDER CD_FOLDER PROGRAM_FOLDER [REGISTRY_CD_DRIVE]
// (each ending with "\"). With REGISTRY_CD_DRIVE, the registry names that
// drive (one that reads no CD) and the CD is found elsewhere: CD_FOLDER must
// then be the root of a drive. It prints how often the drives were searched.
// With "keep" it times the kept copy of the stock cars instead, made from the CD.
#include <windows.h>

#include <cstdio>
#include <exception>
#include <string>

#include "BenchSupport.h"
#include "database/CarDatabase.h"
#include "database/DataFolder.h"
#include "game/GameInstall.h"
#include "operations/Apply.h"
#include "operations/StockCopies.h"
#include "platform/Host.h"
#include "platform/Listing.h"

namespace {

class BenchHost final : public Host {
public:
    int Ask(HWND, const std::string& text, const std::string&, UINT) override {
        std::fprintf(stderr, "unexpected question: %s\n", text.c_str());
        return IDCANCEL;
    }
    int AskUtf8(HWND owner, const std::string& text, const std::string& title, UINT style) override {
        return Ask(owner, text, title, style);
    }
    [[noreturn]] void EndProgramAtOnce() override { ExitProcess(1); }
    double SecondsOfDay() override { return 0; }
    ULONGLONG Milliseconds() override {
        if (finalNoticeUp) skipped_ += 2000;
        return GetTickCount64() + skipped_;
    }
    void PumpEvents() override {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchEvent(msg);
    }
    void ShellOpen(const std::string&, const std::string&) override {}
    BOOL OpenFileDialog(OPENFILENAMEW*) override { return FALSE; }
    DWORD ShellRunAs(const std::string&, const std::string&, const std::string&) override { return ERROR_CANCELLED; }
    bool RunsElevated() override { return false; }
    DWORD ProbeFileCreation(const std::string&, const std::string&) override { return 0; }
    DWORD LogicalDrives() override {
        ++driveSearches;
        return RealHost().LogicalDrives();
    }
    int driveSearches = 0;
    UINT DriveType(const std::string& root) override { return RealHost().DriveType(root); }
    bool finalNoticeUp = false;

private:
    ULONGLONG skipped_ = 0;
};

// The windows' front, telling the host when the last notice goes up.
class BenchFront final : public Front {
public:
    explicit BenchFront(BenchHost& host) : host_(host) {}
    void Show(const Progress& progress) override {
        host_.finalNoticeUp = progress.step == Progress::Step::ChangesApplied;
        WindowsFront().Show(progress);
    }
    void Linger() override { WindowsFront().Linger(); }
    void Hide() override { WindowsFront().Hide(); }
    void HideWhenIdle() override { WindowsFront().HideWhenIdle(); }
    bool AskForCd(const std::string& drive) override { return WindowsFront().AskForCd(drive); }
    void TellRecovered(const std::vector<RecoveryNotice>& done) override { WindowsFront().TellRecovered(done); }
    void TellLeftForNextStart(const std::vector<std::string>& failures) override {
        WindowsFront().TellLeftForNextStart(failures);
    }
    void TellUnfinished(const std::string& reason) override { WindowsFront().TellUnfinished(reason); }
    bool TakeGameFolders(const std::vector<std::string>& drives, const std::string& folder) override {
        return WindowsFront().TakeGameFolders(drives, folder);
    }
    void TellKeptCopyFailed(const std::string& reason) override { WindowsFront().TellKeptCopyFailed(reason); }

private:
    BenchHost& host_;
};

}  // namespace

int main(int argc, char** argv) {
    // "keep" first times only the kept copy of the stock cars, made as start-up makes it.
    bool keep = argc > 1 && std::string(argv[1]) == "keep";
    if (keep) {
        --argc;
        ++argv;
    }
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: bench_apply [keep] GAME_FOLDER CD_FOLDER PROGRAM_FOLDER [REGISTRY_CD_DRIVE]\n");
        return 2;
    }
    BenchHost host;
    UseHost(&host);
    gGameDir = argv[1];
    gRegistryCdDrive = gCdDrive = argv[argc == 5 ? 4 : 2];
    gAppDir = argv[3];
    // Car k is the stock car of placeholder k; car P + k the add-on built on it,
    // in "cardata\car<k>".
    int placeholder = 0;
    for (const std::string& folder : ListNames(std::string(argv[2]) + "Cars\\*.*", Listing::WithFolders)) {
        if (folder == "." || folder == "..") continue;
        ++placeholder;
        gCars.Add({folder, "EA", folder, "blank"});
        gPlaceholders.Add({folder, static_cast<short>(placeholder)});
    }
    gAppliedPlaceholders = gPlaceholders;
    for (int k = 1; k <= placeholder; ++k) {
        gCars.Add({gPlaceholders(k).Folder + " add-on", "bench", gPlaceholders(k).Folder, "car" + std::to_string(k)});
        gPlaceholders(k).CarIndex = static_cast<short>(placeholder + k);
    }
    WarmUpWindowSystem();
    BenchFront front(host);
    InstallFront(&front);
    try {
        double start = Now();
        if (keep) {
            KeepStockCopies();
            std::printf("%d stock cars kept in %.3f s\n", placeholder, Now() - start);
            return 0;
        }
        ApplyChanges();
        std::printf("%d placeholders applied in %.3f s, %d drive searches\n", placeholder, Now() - start,
                    host.driveSearches);
        return HasPendingChanges() ? 1 : 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
}
