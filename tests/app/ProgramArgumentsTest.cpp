#include "app/ProgramArguments.h"

#include <QDir>

#include <gtest/gtest.h>

namespace korvex {
namespace {

TEST(ProgramArguments, TakeTheUnitSwitchAndOneFileInAnyOrder)
{
    const QString here = QDir::currentPath();
    const struct
    {
        QStringList arguments;
        bool emulated;
        QString file;
    } cases[] = {
        {{"korvex"}, false, ""},
        {{"korvex", "--emulated-unit"}, true, ""},
        {{"korvex", "run.DTA"}, false, here + "/run.DTA"},
        {{"korvex", "/data/a b/計測.DTA", "--emulated-unit=dc:0.1"}, true, "/data/a b/計測.DTA"},
        {{"korvex", "--emulated-unit", "setup.prf"}, true, here + "/setup.prf"},
        {{"korvex", "--", "-odd-name.DTA"}, false, here + "/-odd-name.DTA"},
    };
    for (const auto& c : cases) {
        ProgramArguments parsed;
        QString error;
        ASSERT_TRUE(ParseProgramArguments(c.arguments, parsed, error))
            << c.arguments.join(' ').toStdString() << ": " << error.toStdString();
        EXPECT_FALSE(parsed.showVersion);
        EXPECT_EQ(parsed.driver.emulated, c.emulated) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(parsed.fileToOpen, c.file);
    }
}

TEST(ProgramArguments, RefuseWhatCannotBeUsedWithAReason)
{
    const struct
    {
        QStringList arguments;
        const char* reason;
    } cases[] = {
        {{"korvex", "a.DTA", "b.DTA"}, "more than one file"},
        {{"korvex", "--emulated-unit", "--emulated-unit"}, "twice"},
        {{"korvex", "--verbose"}, "unknown argument \"--verbose\""},
        {{"korvex", "--version", "a.DTA"}, "unknown argument \"--version\""},
        {{"korvex", "--emulated-unit=sine:1"}, "sine"},
        {{"korvex", ""}, "empty"},
    };
    for (const auto& c : cases) {
        ProgramArguments parsed;
        QString error;
        EXPECT_FALSE(ParseProgramArguments(c.arguments, parsed, error))
            << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
    }
}

TEST(ProgramArguments, VersionStandsAlone)
{
    ProgramArguments parsed;
    QString error;
    ASSERT_TRUE(ParseProgramArguments({"korvex", "--version"}, parsed, error));
    EXPECT_TRUE(parsed.showVersion);
}

} // namespace
} // namespace korvex
