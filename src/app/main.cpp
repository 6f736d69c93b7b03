// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppSetup.h"
#include "app/ProgramArguments.h"
#include "app/QtPrompt.h"
#include "app/SecondStarts.h"
#include "app/SingleInstance.h"
#include "app/TFormMain.h"
#include "app/TerminationSignal.h"
#include "core/ProgramVersion.h"
#include "files/Cp932.h"
#include "files/FileStore.h"
#include "graphs/DesignFont.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <exception>

namespace {

// Index 0, the program name, is kept, as ParseProgramArguments and QCoreApplication::arguments
// both receive it.
QStringList rawArguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

bool hasQtSwitch(const QStringList& arguments)
{
    // Skips the program name at index 0.
    return std::any_of(arguments.begin() + 1, arguments.end(), korvex::IsQtSwitch);
}

// Whether Qt has a window system to start on: a display, or a platform chosen by the user.
bool hasDisplay(const QStringList& arguments)
{
    const bool platformChosen =
        std::any_of(arguments.begin() + 1, arguments.end(), [](const QString& argument) {
            return argument == QStringLiteral("-platform") ||
                   argument.startsWith(QStringLiteral("-platform="));
        });
    // Any one of these is enough; the variables are only checked to be set and non-empty, not that
    // they are usable.
    return platformChosen || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace korvex;

    // The arguments are read before the GUI starts, so that --help, --version and a mistyped
    // switch are answered without a display. Qt's own switches (-platform, -style and the
    // like) are only known once Qt has taken them out: with one of those present the verdict
    // waits for the second reading.
    ProgramArguments arguments;
    QString argumentError;
    const QStringList raw = rawArguments(argc, argv);
    const bool readable = ParseProgramArguments(raw, arguments, argumentError);
    if (readable && (arguments.showHelp || arguments.showVersion)) {
        const QString text =
            arguments.showHelp ? ProgramUsage() : VersionLine() + QLatin1Char('\n');
        std::fputs(qUtf8Printable(text), stdout);
        // A failing flush or a stream error, such as a closed pipe, makes the run end with 1
        // instead of reporting success.
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::perror("korvex: cannot write standard output");
            return 1;
        }
        return 0;
    }
    // Exit code 2 marks a command-line mistake; with a Qt switch present the error is left to the
    // second reading after QApplication has taken its own switches out.
    if (!readable && !hasQtSwitch(raw)) {
        std::fprintf(stderr, "korvex: %s\n", qUtf8Printable(argumentError));
        return 2;
    }
    if (!hasDisplay(raw)) {
        // Qt would abort without one.
        std::fputs("korvex: no display to show the window on (neither DISPLAY nor "
                   "WAYLAND_DISPLAY is set); korvex --help and --version need none\n",
                   stderr);
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(ProgramCaption());
    SetProgramIdentity();
    // The second reading sees the arguments with Qt's switches removed, so an error here is one of
    // the program's own.
    if (!ParseProgramArguments(QCoreApplication::arguments(), arguments, argumentError)) {
        std::fprintf(stderr, "korvex: %s\n", qUtf8Printable(argumentError));
        return 2;
    }
    InstallDesignFont();
    InstallJapaneseQtTexts();
    QtPrompt prompt;
    installPrompt(&prompt);
    // From here on SIGTERM, SIGINT and SIGHUP close the windows instead of ending the process at
    // once.
    CloseWindowsOnTerminationSignal();
    ReportFileSizeLimitAsWriteError();
    // Checked before any window or file work, because every file is read and written in code page
    // 932.
    if (!IsCp932Available()) {
        // Every file Korvex reads or writes is code page 932 text.
        const QString text = QStringLiteral("コードページ932 (Shift-JIS) の文字コード変換がないため"
                                            "起動できません (Qt に ICU が必要です)");
        std::fprintf(stderr, "korvex: %s\n", qUtf8Printable(text));
        prompt.message(ProgramCaption(), text, PromptIcon::Error);
        return 1;
    }

    try {
        SingleInstance instance;
        // Another instance holds the lock: an unwritable lock is an error; otherwise a named file
        // is handed to the running instance, or the second start is handled through the prompt.
        if (!instance.claim()) {
            if (instance.lockUnwritable()) {
                const QString text = QStringLiteral("ロックファイル ") + instance.lockPath() +
                                     QStringLiteral(" を書き込めないため起動できません");
                std::fprintf(stderr, "korvex: %s\n", qUtf8Printable(text));
                prompt.message(ProgramCaption(), text, PromptIcon::Error);
                return 1;
            }
            if (!arguments.fileToOpen.isEmpty())
                return instance.handOverFile(arguments.fileToOpen);
            return instance.handleSecondStart(prompt);
        }

        // Declared before the main window, so it is destroyed after it and outlives every use the
        // window makes of it.
        const std::unique_ptr<FtDriver> driver = CreateFtDriver(arguments.driver);
        MainWindowOptions options;
        options.settingsPath = DefaultSettingsPath();
        TFormMain mainWindow(*driver, std::move(options));
        // A main window that was not created ends the program with 0 and no event loop.
        if (!mainWindow.created())
            return 0;
        // Second starts are served only once the main window exists, and before the file from the
        // command line is opened.
        ServeSecondStarts(instance, mainWindow);
        if (!arguments.fileToOpen.isEmpty())
            mainWindow.openFile(arguments.fileToOpen);
        return QApplication::exec();
    } catch (const std::exception& error) {
        prompt.message(ProgramCaption(), QString::fromLocal8Bit(error.what()), PromptIcon::Error);
        return 0;
    }
}
