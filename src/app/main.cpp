#include "app/AppSetup.h"
#include "app/QtPrompt.h"
#include "app/SingleInstance.h"
#include "app/TFormMain.h"
#include "app/TerminationSignal.h"
#include "files/Cp932.h"
#include "files/FileStore.h"
#include "graphs/DesignFont.h"
#include "unit_link/DriverFactory.h"

#include <QApplication>

#include <cstdio>
#include <exception>

int main(int argc, char* argv[])
{
    using namespace korvex;

    QApplication app(argc, argv);
    QApplication::setApplicationName(ProgramCaption());
    InstallDesignFont();
    QtPrompt prompt;
    installPrompt(&prompt);
    CloseWindowsOnTerminationSignal();
    ReportFileSizeLimitAsWriteError();
    if (!IsCp932Available()) {
        // Every file Korvex reads or writes is code page 932 text.
        const QString text = QStringLiteral("コードページ932 (Shift-JIS) の文字コード変換がないため"
                                            "起動できません (Qt に ICU が必要です)");
        std::fprintf(stderr, "korvex: %s\n", qUtf8Printable(text));
        prompt.message(ProgramCaption(), text, PromptIcon::Error);
        return 1;
    }

    QString argumentError;
    const std::unique_ptr<FtDriver> driver =
        CreateFtDriverFromArguments(QCoreApplication::arguments(), argumentError);
    if (!driver) {
        std::fprintf(stderr, "korvex: %s\n", qUtf8Printable(argumentError));
        return 2;
    }

    try {
        SingleInstance instance;
        if (!instance.claim()) {
            if (!instance.lockUnwritable())
                return instance.handleSecondStart(prompt);
            const QString text = QStringLiteral("ロックファイル ") + instance.lockPath() +
                                 QStringLiteral(" を書き込めないため起動できません");
            std::fprintf(stderr, "korvex: %s\n", qUtf8Printable(text));
            prompt.message(ProgramCaption(), text, PromptIcon::Error);
            return 1;
        }

        MainWindowOptions options;
        options.settingsPath = DefaultSettingsPath();
        TFormMain mainWindow(*driver, std::move(options));
        if (!mainWindow.created())
            return 0;
        QObject::connect(&instance, &SingleInstance::raiseRequested, &mainWindow,
                         &TFormMain::bringToFront);
        return QApplication::exec();
    } catch (const std::exception& error) {
        prompt.message(ProgramCaption(), QString::fromLocal8Bit(error.what()), PromptIcon::Error);
        return 0;
    }
}
