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

} // namespace
} // namespace korvex
