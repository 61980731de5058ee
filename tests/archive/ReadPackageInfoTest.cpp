#include <gtest/gtest.h>

#include "ArchiveTestFiles.h"
#include "archive/PackageInfo.h"
#include "platform/Errors.h"
#include "support/TempFolder.h"
#include "support/Texts.h"

namespace {

TEST(ReadPackageInfo, ReadsRealPackages) {
    PackageInfo falcon = ReadPackageInfo(FixturePath("addon\\Falcon GT Street.vtz"));
    EXPECT_EQ(falcon.outcome, PackageOutcome::Info);
    EXPECT_EQ(falcon.carName, "Falcon GT Street");
    EXPECT_EQ(falcon.author, "Sample Author");
    EXPECT_EQ(falcon.base, "f50");
    PackageInfo harbour = ReadPackageInfo(FixturePath("addon\\Harbour Cruiser.zip"));
    EXPECT_EQ(harbour.outcome, PackageOutcome::Info);
    EXPECT_EQ(harbour.base, "911t");
    EXPECT_EQ(ReadPackageInfo(FixturePath("addon\\Night Runner.zip")).outcome, PackageOutcome::NoInfo);
    EXPECT_EQ(ReadPackageInfo(FixturePath("addon\\text.vtz")).outcome, PackageOutcome::Corrupt);
}

// A RAR archive has no ZIP comment; its own comment holds the info block.
TEST(ReadPackageInfo, ARarCommentWithAnInfoBlockIsOne) {
    TempFolder temp;
    WriteFile(temp / "falcon.rar",
              Rar4WithStoredComment("[vantrell-1]\r\nFalcon GT Rally\r\nAnn\r\nf50\r\n"));
    PackageInfo falcon = ReadPackageInfo(temp / "falcon.rar");
    EXPECT_EQ(falcon.outcome, PackageOutcome::Info);
    EXPECT_EQ(falcon.carName, "Falcon GT Rally");
    EXPECT_EQ(falcon.base, "f50");
    // A comment without one, and no comment at all.
    EXPECT_EQ(ReadPackageInfo(FixturePath("rar_subblock.rar")).outcome, PackageOutcome::NoInfo);
    EXPECT_EQ(ReadPackageInfo(FixturePath("rar5_stored.rar")).outcome, PackageOutcome::NoInfo);
    EXPECT_TRUE(DeleteFileA((temp / "falcon.rar").c_str()));
}

TEST(ReadPackageInfo, LooksOnlyAtTheFilesEndAndClosesIt) {
    TempFolder temp;
    std::string package = ReadFile(FixturePath("addon\\Falcon GT Street.vtz"));
    // The package's end record with its info block, then 3 MB that hold none.
    WriteFile(temp / "padded.vtz", package + std::string(3 << 20, '\0'));
    EXPECT_EQ(ReadPackageInfo(temp / "padded.vtz").outcome, PackageOutcome::Corrupt);
    // The same package cut off inside its comment.
    WriteFile(temp / "short.vtz", package.substr(0, package.rfind("PK\x05\x06") + 30));
    EXPECT_EQ(ReadPackageInfo(temp / "short.vtz").outcome, PackageOutcome::NoInfo);
    WriteFile(temp / "empty.vtz", "");
    EXPECT_EQ(ReadPackageInfo(temp / "empty.vtz").outcome, PackageOutcome::Corrupt);
    for (const char* name : {"padded.vtz", "short.vtz", "empty.vtz"})
        EXPECT_TRUE(DeleteFileA((temp / name).c_str())) << name;
}

// By its real name, also in a folder whose name the ANSI code page cannot hold.
TEST(ReadPackageInfo, AFileThatCannotBeOpenedIsNamedInTheFailure) {
    TempFolder temp;
    for (const std::string& package : {temp / "gone.vtz", temp / (kDownloadsFolder + "\\gone.vtz")}) {
        try {
            ReadPackageInfo(package);
            FAIL() << "no failure";
        } catch (const PackageFailure& failure) {
            EXPECT_NE(std::string(failure.what()).find("Could not open \"" + package + "\":\r\n"), std::string::npos)
                << failure.what();
        }
    }
}

}  // namespace
