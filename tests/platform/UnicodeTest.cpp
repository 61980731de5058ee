/*
 * Exercises the conversions between wide, UTF-8 and ANSI paths and messages, and when a path gets
 * the extended-length prefix. The conversion tests feed fixed strings and compare exact results.
 * The ANSI ones skip unless the process runs on code page 1252. The last test builds a folder
 * chain deeper than MAX_PATH inside a TempFolder and creates and inspects a file there through
 * SystemPath. It then moves the current directory to check relative paths, and finally restores
 * the directory and removes the levels it made.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/Unicode.h"
#include "support/TempFolder.h"
#include "support/Texts.h"

namespace {

// The name becomes the generated test name, so it must stay a valid identifier.
struct LongPathCase {
    const char* name;
    std::wstring path;
    std::wstring opened;
};

class ExtendedLengthPathTest : public testing::TestWithParam<LongPathCase> {};

TEST_P(ExtendedLengthPathTest, PrefixesOnlyLongFullPaths) {
    EXPECT_EQ(ExtendedLengthPath(GetParam().path), GetParam().opened);
}

// Three hundred characters push any path built on this far past MAX_PATH (260).
const std::wstring kLong(300, L'x');

// JustMaxPath and JustBelowMaxPath pin the threshold. "d:\" is 3 characters, so with MAX_PATH-3
// letters the path is exactly 260 long and gets prefixed, while 259 does not. UNC shares take the
// "\\?\UNC\" form with their leading two backslashes dropped. Already prefixed, device, relative,
// drive-relative and root-relative paths come back unchanged at any length.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtendedLengthPathTest,
    testing::Values(LongPathCase{"ShortDrivePath", L"C:\\Cars\\a.vtz", L"C:\\Cars\\a.vtz"},
                    LongPathCase{"LongDrivePath", L"C:\\" + kLong + L"\\a.vtz", L"\\\\?\\C:\\" + kLong + L"\\a.vtz"},
                    LongPathCase{"JustMaxPath", L"d:\\" + std::wstring(MAX_PATH - 3, L'y'),
                                 L"\\\\?\\d:\\" + std::wstring(MAX_PATH - 3, L'y')},
                    LongPathCase{"JustBelowMaxPath", L"D:\\" + std::wstring(MAX_PATH - 4, L'y'),
                                 L"D:\\" + std::wstring(MAX_PATH - 4, L'y')},
                    LongPathCase{"LongShare", L"\\\\server\\share\\" + kLong,
                                 L"\\\\?\\UNC\\server\\share\\" + kLong},
                    LongPathCase{"ShortShare", L"\\\\server\\share\\a.vtz", L"\\\\server\\share\\a.vtz"},
                    LongPathCase{"AlreadyPrefixed", L"\\\\?\\C:\\" + kLong, L"\\\\?\\C:\\" + kLong},
                    LongPathCase{"AlreadyPrefixedShare", L"\\\\?\\UNC\\s\\t\\" + kLong, L"\\\\?\\UNC\\s\\t\\" + kLong},
                    LongPathCase{"Device", L"\\\\.\\" + kLong, L"\\\\.\\" + kLong},
                    LongPathCase{"Relative", L"cars\\" + kLong, L"cars\\" + kLong},
                    LongPathCase{"DrivesCurrentFolder", L"C:" + kLong, L"C:" + kLong},
                    LongPathCase{"RootOfTheCurrentDrive", L"\\" + kLong, L"\\" + kLong}),
    [](const testing::TestParamInfo<LongPathCase>& info) { return std::string(info.param.name); });

// A package's path goes through UTF-8 and back unchanged, whatever its letters.
TEST(Utf8Paths, GoThroughUtf8Unchanged) {
    // The third path writes one character as a UTF-16 surrogate pair, so the round trip also
    // covers characters outside the basic plane.
    for (std::wstring path : {std::wstring(L"C:\\\x0417\x0430\x0433\x0440\x0443\x0437\x043A\x0438\\Enzo.vtz"),
                              std::wstring(L"C:\\Users\\\x0141ukasz\\\x30C0\x30A6\x30F3\x30ED\x30FC\x30C9"),
                              std::wstring(L"C:\\\xD83D\xDE97.vtz")}) {
        std::string utf8;
        // ASSERT ends the test at the first failed conversion, so WideFromUtf8 is never fed a
        // half-filled string.
        ASSERT_TRUE(Utf8FromWide(path, utf8));
        EXPECT_EQ(WideFromUtf8(utf8), path);
    }
    std::string broken;
    EXPECT_FALSE(Utf8FromWide(L"C:\\\xD83D.vtz", broken));  // half of a pair
    // Utf8ForShowing does not fail on the same input. It puts a three-byte sequence where the
    // unpaired unit was and keeps the rest of the path.
    EXPECT_EQ(Utf8ForShowing(L"C:\\\xD83D.vtz"), "C:\\\xEF\xBF\xBD.vtz");
}

// Without best fit: "Ł" has no counterpart in a Western code page, and is not
// taken for "L"; what the code page has comes through exactly.
TEST(AnsiFromWide, RefusesLookAlikes) {
    // The expectations depend on exactly which characters code page 1252 holds, so other ANSI code
    // pages skip instead of failing.
    if (GetACP() != 1252) GTEST_SKIP() << "written for the Western code page";
    std::string ansi;
    EXPECT_FALSE(AnsiFromWide(L"\x0141\x00F3" L"d\x017A", ansi));
    // A single character the code page lacks rejects the whole string, even when everything
    // between is plain ASCII.
    EXPECT_FALSE(AnsiFromWide(L"\xFF02quoted\xFF02", ansi));
    EXPECT_TRUE(AnsiFromWide(L"Caf\x00E9", ansi));
    // A character the code page holds comes out as its one code-page byte.
    EXPECT_EQ(ansi, "Caf\xE9");
}

// The extractor's texts are ANSI but quote the package's path as given.
TEST(Utf8FromAnsiQuoting, KeepsThePathAndConvertsTheRest) {
    if (GetACP() != 1252) GTEST_SKIP() << "written for the Western code page";
    std::string package = "C:\\" + kDownloadsFolder + "\\Enzo.vtz";
    // The quoted package path is matched and kept byte for byte, while the ANSI byte after it
    // becomes its two-byte UTF-8 form.
    EXPECT_EQ(Utf8FromAnsiQuoting("\"" + package + "\" holds no files: caf\xE9", package),
              "\"" + package + "\" holds no files: caf\xC3\xA9");
    // With an empty package path nothing is kept aside, and the whole text is converted.
    EXPECT_EQ(Utf8FromAnsiQuoting("caf\xE9", ""), "caf\xC3\xA9");
}

// A path past MAX_PATH is opened whole; a relative one from the current folder.
TEST(SystemPath, OpensLongAndRelativePaths) {
    TempFolder folder;
    std::string deep = folder.Path();
    while (WideFromUtf8(deep).size() < 300) deep += kDownloadsFolder + "\\";
    std::wstring wideDeep = SystemPath(deep);
    EXPECT_THAT(wideDeep, testing::StartsWith(L"\\\\?\\"));
    // CreateDirectoryW makes one level per call, so each prefix ending at a backslash is created
    // in turn. Searching from index 8 skips the backslashes of "\\?\" and of the drive root, which
    // sits at index 6 in "\\?\C:\". Return values are ignored, so levels that already exist do no
    // harm.
    for (std::size_t at = wideDeep.find(L'\\', 8); at != std::wstring::npos; at = wideDeep.find(L'\\', at + 1))
        CreateDirectoryW(wideDeep.substr(0, at).c_str(), nullptr);
    std::string file = deep + "Enzo.vtz";
    // CREATE_NEW fails when the file already exists. The error code is streamed on failure to show
    // why.
    HANDLE made = CreateFileW(SystemPath(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(made, INVALID_HANDLE_VALUE) << GetLastError();
    CloseHandle(made);
    EXPECT_NE(GetFileAttributesW(SystemPath(file).c_str()), INVALID_FILE_ATTRIBUTES);
    // For an absolute path FullPath hands back the same UTF-8 text, without the prefix SystemPath
    // adds.
    EXPECT_EQ(FullPath(file), file);

    // The previous current directory is saved here and restored below, so later tests in the
    // process do not run from the temporary folder.
    wchar_t saved[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, saved);
    SetCurrentDirectoryW(SystemPath(folder.Path()).c_str());
    // A relative path gets no prefix and no expansion, leaving Windows to resolve it against the
    // current directory.
    EXPECT_EQ(SystemPath("Enzo.vtz"), L"Enzo.vtz");
    // FullPath, unlike SystemPath, resolves the name against the folder just made current.
    EXPECT_EQ(FullPath("Enzo.vtz"), folder / "Enzo.vtz");
    SetCurrentDirectoryW(saved);
    DeleteFileW(SystemPath(file).c_str());
    // Adding the 4 prefix characters to the folder's length gives the index in wideDeep where the
    // folder's own path ends.
    std::size_t top = 4 + folder.Path().size();  // the prefix and the test's own folder stay
    // RemoveDirectoryW only removes empty folders, so the walk goes deepest first. Because deep
    // ends in a backslash, it starts at size-1 and each step cuts at the previous backslash.
    for (std::size_t at = wideDeep.size() - 1; at >= top; at = wideDeep.rfind(L'\\', at - 1))
        RemoveDirectoryW(wideDeep.substr(0, at).c_str());
}

}  // namespace
