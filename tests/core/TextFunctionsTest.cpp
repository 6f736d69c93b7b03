// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TextFunctions.h"

#include <gtest/gtest.h>

namespace korvex {
namespace {

// Checks the text helpers one function per test: each expectation passes a literal and compares
// the exact QString that comes back. The parameterised suite runs ShortenPath over a table of
// paths and maximum lengths. Besides matching the table text, each ShortenPath result with a
// positive maximum must also stay within a length bound, so an overlong result fails on its own.
// The tests share no state.
TEST(FileNameOf, TakesTheTextAfterTheLastSeparator)
{
    EXPECT_EQ(FileNameOf(QStringLiteral("/data/x.DTA")), QStringLiteral("x.DTA"));
    EXPECT_EQ(FileNameOf(QStringLiteral("/home/計測/日本語.DTA")), QStringLiteral("日本語.DTA"));
    // A name with no separator gives an empty string rather than the whole name, and so does a
    // path that ends in a separator.
    EXPECT_EQ(FileNameOf(QStringLiteral("x.DTA")), QString());
    EXPECT_EQ(FileNameOf(QStringLiteral("/data/")), QString());
}

TEST(StripCRLF, RemovesEveryLineEndCharacterWherever)
{
    QString text = QStringLiteral("\ra\r\nb\nc\r");
    StripCRLF(text);
    EXPECT_EQ(text, QStringLiteral("abc"));
}

TEST(TextBeforeDot, CutsAtTheFirstDot)
{
    EXPECT_EQ(TextBeforeDot(QStringLiteral("/out/a.b.FFT")), QStringLiteral("/out/a"));
    EXPECT_EQ(TextBeforeDot(QStringLiteral("noext")), QStringLiteral("noext"));
}

TEST(HexDigit, UsesTheLowByte)
{
    EXPECT_EQ(HexDigit(0), QStringLiteral("0"));
    EXPECT_EQ(HexDigit(9), QStringLiteral("9"));
    EXPECT_EQ(HexDigit(10), QStringLiteral("A"));
    EXPECT_EQ(HexDigit(15), QStringLiteral("F"));
    // 16 gives "X" but 0x10F gives "F", so only the low byte counts and any low byte above 15 is
    // shown as "X"; for -1 the low byte is 0xFF, hence "X" again.
    EXPECT_EQ(HexDigit(16), QStringLiteral("X"));
    EXPECT_EQ(HexDigit(0x10F), QStringLiteral("F"));
    EXPECT_EQ(HexDigit(-1), QStringLiteral("X"));
}

TEST(FormatPicture, RoundsToTheDecimalsAndKeepsTheSign)
{
    // 30.517578125 at three decimals rounds up at the fourth digit (5) to 30.518.
    EXPECT_EQ(FormatPicture(30.517578125, 3), QStringLiteral("30.518"));
    EXPECT_EQ(FormatPicture(-2.5, 3), QStringLiteral("-2.500"));
    EXPECT_EQ(FormatPicture(99.94, 1), QStringLiteral("99.9"));
    EXPECT_EQ(FormatPicture(100.4, 0), QStringLiteral("100"));
}

struct ShortenCase
{
    const char* path;
    int maximum;
    const char* expected;
};

class ShortenPathTest : public ::testing::TestWithParam<ShortenCase>
{
};

TEST_P(ShortenPathTest, GivesTheDisplayForm)
{
    const ShortenCase& c = GetParam();
    const QString result = ShortenPath(QString::fromUtf8(c.path), c.maximum);
    EXPECT_EQ(result, QString::fromUtf8(c.expected));
    // A maximum of zero or below means no limit, so only positive maxima bound the length.
    if (c.maximum > 0) {
        // The bound is raised to six because the ellipsis form needs that much room; tiny maxima
        // such as 1 and 5 are held only to six here, and the table pins their exact text.
        EXPECT_LE(result.size(), std::max(c.maximum, 6));
    }
}

// In the 32-character case the 45-character path loses both "user/" and "measurements/", leaving
// 30 characters, so the folder removal repeats until the path fits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShortenPathTest,
    ::testing::Values(
        // Short enough, or no maximum: unchanged.
        ShortenCase{"/home/user/data/run.DTA", 32, "/home/user/data/run.DTA"},
        ShortenCase{"/a/very/long/folder/name/run.DTA", 0, "/a/very/long/folder/name/run.DTA"},
        // Three or more separators: the folder after the second one goes, with its separator.
        ShortenCase{"/home/user/measurements/2026/december/run.DTA", 32,
                    "/home/...2026/december/run.DTA"},
        // Exactly two: everything between them goes.
        ShortenCase{"/measurements-of-december/run.DTA", 20, "/...run.DTA"},
        // Fewer than two: head, ellipsis, tail.
        ShortenCase{"measurement-run-0001.DTA", 12, "mea...01.DTA"},
        // Below six the ellipsis form cannot fit: a plain cut, and the loop ends.
        ShortenCase{"/home/user/data/run.DTA", 5, "/...."}, ShortenCase{"abcdefghijk", 1, "a"},
        ShortenCase{"abcdefghijk", -3, "abcdefghijk"}));

} // namespace
} // namespace korvex
