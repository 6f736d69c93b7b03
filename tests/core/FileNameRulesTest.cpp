// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FileNameRules.h"

#include <gtest/gtest.h>

namespace korvex {
namespace {

struct ExtensionCase
{
    const char* chosen;
    const char* extension;
    const char* expected;
};

TEST(WithExtensionIfNoDot, LooksForADotInTheFileNameOnly)
{
    const ExtensionCase cases[] = {
        {"/data/run1", ".DTA", "/data/run1.DTA"},
        // Dots in folder names are everyday on Linux and do not stop the extension.
        {"/data.old/run1", ".DTA", "/data.old/run1.DTA"},
        {"/home/first.last/.local/計測/run1", ".prf", "/home/first.last/.local/計測/run1.prf"},
        // A dot of the file's own keeps the name as it is, whatever follows it.
        {"/data/run1.DTA", ".DTA", "/data/run1.DTA"},
        {"/data/run1.dta", ".DTA", "/data/run1.dta"},
        {"/data/a.b", ".FFT", "/data/a.b"},
        {"/data/.hidden", ".DTA", "/data/.hidden"},
        {"/data/run1.", ".DTA", "/data/run1."},
        // A bare name is all file name.
        {"run1", ".DTA", "run1.DTA"},
        {"run1.x", ".DTA", "run1.x"},
    };
    for (const ExtensionCase& c : cases) {
        EXPECT_EQ(WithExtensionIfNoDot(QString::fromUtf8(c.chosen), QString::fromUtf8(c.extension)),
                  QString::fromUtf8(c.expected))
            << c.chosen;
    }
}

struct RenameCase
{
    const char* given;
    const char* expected;
};

TEST(WithDataFileSuffix, AppendsUnlessTheNameEndsInExactlyDotDTA)
{
    const RenameCase cases[] = {
        {"/x/run", "/x/run.DTA"},
        {"/x/run.DTA", "/x/run.DTA"},
        // The test is case-sensitive: another case is another name.
        {"/x/run.dta", "/x/run.dta.DTA"},
        {"/x/run.Dta", "/x/run.Dta.DTA"},
        {"/x/run.FFT", "/x/run.FFT.DTA"},
        {"/x.DTA/run", "/x.DTA/run.DTA"},
    };
    for (const RenameCase& c : cases)
        EXPECT_EQ(WithDataFileSuffix(QString::fromUtf8(c.given)), QString::fromUtf8(c.expected))
            << c.given;
    // Long names are not cut: a name of any length keeps all of it.
    const QString longName = QStringLiteral("/x/") + QString(300, QLatin1Char('a'));
    EXPECT_EQ(WithDataFileSuffix(longName), longName + QStringLiteral(".DTA"));
}

TEST(PathBeforeFileNameDot, CutsTheFileNameAtItsFirstDotOnly)
{
    const RenameCase cases[] = {
        {"/out/a.b.FFT", "/out/a"},
        {"/out/run.FFT", "/out/run"},
        {"/out/run", "/out/run"},
        // Dots in folders stay: the data file stays in the export's folder.
        {"/home/first.last/run.FFT", "/home/first.last/run"},
        {"/home/u/.local/計測.v2/a.b.FFT", "/home/u/.local/計測.v2/a"},
        {"/home/first.last/run", "/home/first.last/run"},
        {"a.b.FFT", "a"},
    };
    for (const RenameCase& c : cases)
        EXPECT_EQ(PathBeforeFileNameDot(QString::fromUtf8(c.given)), QString::fromUtf8(c.expected))
            << c.given;
}

TEST(HasSettingsFileExtension, TakesDotPrfInAnyCase)
{
    for (const char* settings : {"/x/a.prf", "/x/a.PRF", "/x/Korvexini.Prf", "a.b.prf"})
        EXPECT_TRUE(HasSettingsFileExtension(QString::fromUtf8(settings))) << settings;
    for (const char* other : {"/x/a.DTA", "/x/a.prf.DTA", "/x.prf/a", "/x/aprf", "/x/a.prf "})
        EXPECT_FALSE(HasSettingsFileExtension(QString::fromUtf8(other))) << other;
}

} // namespace
} // namespace korvex
