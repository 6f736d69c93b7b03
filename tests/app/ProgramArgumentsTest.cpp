// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramArguments.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

namespace korvex {
namespace {

// Relative names are resolved against the current directory, while an absolute name with spaces
// and non-ASCII text is kept as given. The switch may come before or after the file, with or
// without a value. After "--", a name starting with "-" is taken as a file.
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
    // A fresh result and error for each case keep one case's outcome from leaking into the next.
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

// The error only has to contain the reason as a substring. "--version" with a file is refused as
// unknown, so it is accepted only when it stands alone.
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

TEST(ProgramArguments, VersionStandsAloneAndHelpWinsBeforeTheEndOfSwitches)
{
    ProgramArguments parsed;
    QString error;
    ASSERT_TRUE(ParseProgramArguments({"korvex", "--version"}, parsed, error));
    EXPECT_TRUE(parsed.showVersion);
    for (const QStringList& arguments :
         {QStringList{"korvex", "--help"}, QStringList{"korvex", "-h"},
          QStringList{"korvex", "a.DTA", "--bogus", "-h"}}) {
        ASSERT_TRUE(ParseProgramArguments(arguments, parsed, error)) << error.toStdString();
        EXPECT_TRUE(parsed.showHelp) << arguments.join(' ').toStdString();
    }
    ASSERT_TRUE(ParseProgramArguments({"korvex", "--", "-h"}, parsed, error));
    EXPECT_FALSE(parsed.showHelp);
    // After "--", "-h" is a file name and is resolved to a path in the current directory.
    EXPECT_TRUE(parsed.fileToOpen.endsWith("/-h"));
}

// Run as a program without a display: --help, -h and a mistyped switch are answered before
// the window system is needed, and a start without one is refused (Qt would abort).
TEST(ProgramArguments, HelpAndUsageErrorsNeedNoDisplay)
{
    // All three variables Qt could use to find a window system are removed, so the program runs
    // with no display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    const struct
    {
        QStringList arguments;
        int exitCode;
        const char* out;
        const char* err;
    } cases[] = {
        {{"--help"}, 0, "Usage: korvex", ""},
        {{"-h"}, 0, "Usage: korvex", ""},
        {{"-x"}, 2, "", "korvex: unknown argument \"-x\"\nTry 'korvex --help'"},
        {{"--verbose"}, 2, "", "Try 'korvex --help' for more information.\n"},
        {{}, 1, "", "korvex: no display to show the window on"},
        {{"-style", "fusion", "run.DTA"}, 1, "", "korvex: no display to show the window on"},
    };
    // Each case runs the built program. Exit code 0 means help, 2 a usage error, and 1 no display;
    // Qt-style options such as "-style fusion" pass parsing and then fail for lack of a display.
    for (const auto& c : cases) {
        QProcess korvex;
        korvex.setProcessEnvironment(environment);
        korvex.start(QStringLiteral(KORVEX_EXECUTABLE), c.arguments);
        ASSERT_TRUE(korvex.waitForFinished(60000));
        const std::string name = c.arguments.join(' ').toStdString();
        EXPECT_EQ(korvex.exitStatus(), QProcess::NormalExit) << name;
        EXPECT_EQ(korvex.exitCode(), c.exitCode) << name;
        const QString out = QString::fromUtf8(korvex.readAllStandardOutput());
        const QString err = QString::fromUtf8(korvex.readAllStandardError());
        // An empty expected output means standard output must be empty too.
        EXPECT_EQ(out.isEmpty(), *c.out == '\0') << name;
        if (*c.out != '\0') {
            EXPECT_TRUE(out.startsWith(QString::fromUtf8(c.out))) << name << out.toStdString();
        }
        // Contains("") is true for every string, so empty expectations are checked only by the
        // next line.
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.err))) << name << err.toStdString();
        EXPECT_EQ(err.isEmpty(), *c.err == '\0') << name << err.toStdString();
        EXPECT_LE(err.count('\n'), 2) << "a usage error is short";
    }
    // Help that cannot be written is a failure.
    QProcess full;
    full.setProcessEnvironment(environment);
    // Writes to /dev/full fail with no space left, so printing the help fails.
    full.setStandardOutputFile("/dev/full");
    full.start(QStringLiteral(KORVEX_EXECUTABLE), {"--help"});
    ASSERT_TRUE(full.waitForFinished(60000));
    EXPECT_EQ(full.exitCode(), 1);
    EXPECT_TRUE(full.readAllStandardError().startsWith("korvex: cannot write standard output"));
}

} // namespace
} // namespace korvex
