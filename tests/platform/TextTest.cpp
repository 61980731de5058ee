/*
 * Checks the text helpers against fixed cases. These are CRLF splitting in two forms, trimming of
 * spaces only, lowering of ASCII capitals only, and ending a path with a single backslash.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Text.h"

namespace {

// Copies the views into owned strings so EXPECT_EQ can compare them with the expected vectors and
// print both on failure.
std::vector<std::string> Strings(const std::vector<std::string_view>& views) {
    return std::vector<std::string>(views.begin(), views.end());
}

// The two vectors differ in one respect. SplitAtCrLf gives n+1 pieces for n separators, so ""
// yields one empty piece. CrLfLines drops the empty piece after a final CRLF, so "" yields no
// lines and "a\r\n" yields just "a".
struct LinesCase {
    std::string text;
    std::vector<std::string> pieces;  // SplitAtCrLf
    std::vector<std::string> lines;   // CrLfLines
};

class CrLfTest : public testing::TestWithParam<LinesCase> {};

TEST_P(CrLfTest, SplitsOnlyAtCrLf) {
    EXPECT_EQ(Strings(SplitAtCrLf(GetParam().text)), GetParam().pieces);
    EXPECT_EQ(Strings(CrLfLines(GetParam().text)), GetParam().lines);
}

// A lone CR, a lone LF or LF followed by CR never splits. In "a\r\r\nb" only the second CR pairs
// with the LF, so the first CR stays at the end of "a\r".
INSTANTIATE_TEST_SUITE_P(
    Cases, CrLfTest,
    testing::Values(LinesCase{"", {""}, {}}, LinesCase{"\r\n", {"", ""}, {""}},
                    LinesCase{"a", {"a"}, {"a"}}, LinesCase{"a\r\n", {"a", ""}, {"a"}},
                    LinesCase{"a\r\nb", {"a", "b"}, {"a", "b"}}, LinesCase{"a\r\n\r\n", {"a", "", ""}, {"a", ""}},
                    LinesCase{"a\rb\nc\n\r", {"a\rb\nc\n\r"}, {"a\rb\nc\n\r"}},
                    LinesCase{"a\r\r\nb", {"a\r", "b"}, {"a\r", "b"}}));

TEST(TrimSpaces, DropsOnlySpacesAtTheEnds) {
    EXPECT_EQ(TrimSpaces(""), "");
    EXPECT_EQ(TrimSpaces("   "), "");
    EXPECT_EQ(TrimSpaces("  a b  "), "a b");
    // Tabs are not spaces here, so a tab at either end keeps the inner spaces in place too.
    EXPECT_EQ(TrimSpaces("\ta \t"), "\ta \t");
}

TEST(AsciiLower, ChangesOnlyAsciiCapitals) {
    EXPECT_EQ(AsciiLower("F50 Z8 @[`{"), "f50 z8 @[`{");
    // Bytes above 0x7F pass through untouched, whatever a code page would make of them.
    EXPECT_EQ(AsciiLower("\xC4\xD6\xDC"), "\xC4\xD6\xDC");
}

TEST(WithTrailingBackslash, EndsWithExactlyOneBackslash) {
    EXPECT_EQ(WithTrailingBackslash("C:\\Program Files\\Vantrell"), "C:\\Program Files\\Vantrell\\");
    EXPECT_EQ(WithTrailingBackslash("D:\\"), "D:\\");
    // An empty path does not stay empty; it becomes a lone backslash.
    EXPECT_EQ(WithTrailingBackslash(""), "\\");
}

}  // namespace
