#include <gmock/gmock.h>

#include <windows.h>

#include <functional>
#include <ostream>
#include <stdexcept>

#include "database/CarDatabase.h"
#include "database/DatabaseFormat.h"
#include "operations/AddonInstall.h"
#include "operations/Apply.h"
#include "operations/CarStoreRemoval.h"
#include "operations/Leftovers.h"
#include "platform/FileOps.h"
#include "platform/FileSteps.h"
#include "support/FakeHost.h"
#include "support/SampleGame.h"
#include "support/ScriptedFront.h"
#include "support/TempFolder.h"
#include "support/UnixTools.h"

// Another program of the user works against Vantrell's own code in its folder:
// it swaps the store or a car's folder for a link, at the moment that would
// hurt most, plants links at names the program uses, and hard-links a file
// from elsewhere into the store. Whatever each change then does, finishes or
// refuses, the victim outside stays as it was, and the program's folder and
// the game stay usable: the database loads and the next change works.
namespace {

struct AttackTest;

// The attack the file-step listener runs at a step; a plain function pointer cannot carry it.
std::function<void(FileStep, const std::string&)> gAttackAtStep;

void AttackAtStep(FileStep step, const std::string& path, const std::string&) {
    if (gAttackAtStep) gAttackAtStep(step, path);
}

struct Attack {
    const char* name;
    std::function<void(AttackTest&)> plant;   // before the change
    std::function<void(AttackTest&)> change;  // what the player does
};

void PrintTo(const Attack& attack, std::ostream* out) { *out << attack.name; }

struct AttackTest : testing::TestWithParam<Attack> {
    AttackTest() {
        WriteFile(victim + "\\victim.txt", "precious");
        WriteFile(victim + "\\car04242\\victim.txt", "precious");
        WriteFile(victim + "\\car00001\\skin00.tga", "precious");
        sample.WriteDatabase();
        ListenToFileSteps(AttackAtStep);
    }
    ~AttackTest() override {
        ListenToFileSteps(nullptr);
        gAttackAtStep = nullptr;
        if (!UnixPath(outside.Path()).empty())
            RunUnixCommand("find '" + UnixPath(sample.app) + "' -type l -delete", outside.Path());
    }

    std::string Store() const { return sample.app + "cardata"; }
    // A link made as another program of the user makes it: a Unix symbolic link under Wine.
    void LinkFolder(const std::string& link, const std::string& target) {
        ASSERT_TRUE(MakeFolderLink(link, target, outside.Path())) << link;
    }
    void LinkFile(const std::string& link, const std::string& target) {
        ASSERT_TRUE(RunUnixCommand("ln -s '" + UnixPath(target) + "' '" + UnixPath(link) + "'", outside.Path()));
    }
    // The folder is moved away and a link to the victim takes its place.
    void SwapForLink(const std::string& folder) {
        if (MoveFileExA(folder.c_str(), (folder + ".moved").c_str(), 0)) LinkFolder(folder, victim);
    }
    static void AddFalcon() {
        InstallAddon(FixturePath("addon\\Falcon GT Street.vtz"), {"Falcon GT Street", "", "f50"});
    }
    static void ApplyFalcon() {
        gPlaceholders(2).CarIndex = 4;
        ApplyChanges();
    }

    SampleGame sample;
    FakeHost host;
    ScriptedFront front;
    TempFolder outside;
    std::string victim = outside / "victim";
};

TEST_P(AttackTest, LeavesTheVictimAndTheProgramAsTheyWere) {
    if (UnixPath(outside.Path()).empty()) GTEST_SKIP() << "the attacks make their links on Wine's Unix side";
    auto victimBefore = FolderContents(victim);
    GetParam().plant(*this);
    std::string refusal;
    try {
        GetParam().change(*this);
    } catch (const std::exception& failure) {
        refusal = failure.what();
    }
    gAttackAtStep = nullptr;

    EXPECT_EQ(FolderContents(victim), victimBefore) << refusal;
    EXPECT_EQ(ReadFile(victim + "\\car04242\\victim.txt"), "precious");
    EXPECT_EQ(ReadFile(victim + "\\car00001\\skin00.tga"), "precious");
    EXPECT_NO_THROW(LoadCarList()) << refusal;
    EXPECT_NE(ReadFile(sample.GameCar("f50") + "\\skin00.tga"), "precious");
}

INSTANTIATE_TEST_SUITE_P(
    Attacks, AttackTest,
    testing::Values(
        // The new car's store folder is swapped for a link the moment the first file goes in.
        Attack{"StoreFolderSwappedDuringAddCar",
               [](AttackTest& t) {
                   gAttackAtStep = [&t](FileStep step, const std::string& path) {
                       std::string store = t.Store() + "\\car";
                       if (step == FileStep::CreateFile && path.compare(0, store.size(), store) == 0)
                           t.SwapForLink(path.substr(0, path.find('\\', store.size())));
                   };
               },
               [](AttackTest&) { AttackTest::AddFalcon(); }},
        // A link waits at the store folder's name when it is made.
        Attack{"LinkAtTheNewStoreFolder",
               [](AttackTest& t) {
                   gAttackAtStep = [&t](FileStep step, const std::string& path) {
                       if (step == FileStep::CreateFolder && path.find("cardata\\car") != std::string::npos)
                           t.LinkFolder(path, t.victim);
                   };
               },
               [](AttackTest&) { AttackTest::AddFalcon(); }},
        // Hard links at the names a database file used to be written through.
        Attack{"HardLinksAtTheCarListsTemporaryNames",
               [](AttackTest& t) {
                   for (const char* name : {"vantrell.car.cfg.new", "vantrell.car.cfg.tmp"})
                       ASSERT_TRUE(CreateHardLinkA((t.sample.app + name).c_str(), (t.victim + "\\victim.txt").c_str(),
                                                   nullptr));
               },
               [](AttackTest&) { AttackTest::AddFalcon(); }},
        // The store itself is a link, and the leftovers list names a folder there.
        Attack{"StoreIsALinkAndALeftoverIsListed",
               [](AttackTest& t) {
                   ASSERT_TRUE(MoveFileExA(t.Store().c_str(), (t.outside / "cardata").c_str(), 0));
                   t.LinkFolder(t.Store(), t.victim);
               },
               [](AttackTest&) {
                   if (auto failure = DeleteOrLeaveForNextStart({Leftover::Place::Store, "car04242"}))
                       throw std::runtime_error(*failure);
               }},
        Attack{"StoreIsALinkAtApply",
               [](AttackTest& t) {
                   ASSERT_TRUE(MoveFileExA(t.Store().c_str(), (t.outside / "cardata").c_str(), 0));
                   t.LinkFolder(t.Store(), t.victim);
               },
               [](AttackTest&) { AttackTest::ApplyFalcon(); }},
        Attack{"StoreFolderIsALinkAtApply",
               [](AttackTest& t) {
                   ASSERT_TRUE(MoveFileExA((t.Store() + "\\car00001").c_str(), (t.outside / "car00001").c_str(), 0));
                   t.LinkFolder(t.Store() + "\\car00001", t.victim + "\\car00001");
               },
               [](AttackTest&) { AttackTest::ApplyFalcon(); }},
        // A car's file in the store is another name of a file elsewhere, or a link to it.
        Attack{"HardLinkedFileInTheStore",
               [](AttackTest& t) {
                   std::string skin = t.Store() + "\\car00001\\skin00.tga";
                   ASSERT_TRUE(DeleteFileA(skin.c_str()));
                   ASSERT_TRUE(CreateHardLinkA(skin.c_str(), (t.victim + "\\car00001\\skin00.tga").c_str(), nullptr));
               },
               [](AttackTest&) { AttackTest::ApplyFalcon(); }},
        Attack{"LinkedFileInTheStore",
               [](AttackTest& t) {
                   std::string skin = t.Store() + "\\car00001\\skin00.tga";
                   ASSERT_TRUE(DeleteFileA(skin.c_str()));
                   t.LinkFile(skin, t.victim + "\\car00001\\skin00.tga");
               },
               [](AttackTest&) { AttackTest::ApplyFalcon(); }},
        // Another name of a file elsewhere waits where a rebuild is about to copy a file into its new folder.
        Attack{"HardLinkPlantedInTheRebuildsNewFolder",
               [](AttackTest& t) {
                   gAttackAtStep = [&t](FileStep step, const std::string& path) {
                       if (step == FileStep::CopyFile && path.find(".vantrell-new\\") != std::string::npos &&
                           NothingAt(path))
                           CreateHardLinkA(path.c_str(), (t.victim + "\\victim.txt").c_str(), nullptr);
                   };
               },
               [](AttackTest&) { AttackTest::ApplyFalcon(); }},
        // A removed car's folder is swapped for a link while its files are deleted.
        Attack{"StoreFolderSwappedDuringRemoval",
               [](AttackTest& t) {
                   gAttackAtStep = [&t](FileStep step, const std::string& path) {
                       std::string folder = t.Store() + "\\car00002";
                       if (step == FileStep::DeleteFile && path.compare(0, folder.size(), folder) == 0)
                           t.SwapForLink(folder);
                   };
               },
               [](AttackTest&) { RemoveAddonCar(5); }}),
    [](const testing::TestParamInfo<Attack>& info) { return std::string(info.param.name); });

}  // namespace
