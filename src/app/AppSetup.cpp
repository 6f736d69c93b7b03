#include "app/AppSetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTranslator>

namespace korvex {
namespace {

constexpr const char* kSettingsFileName = "Korvexini.prf";

// An installed Korvex never writes into the program folder, even when run by a user who may
// (root): the settings are a user's own.
bool isInstalledProgramFolder(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    for (const char* installed : {KORVEX_INSTALL_BINDIR, "/usr/bin", "/usr/local/bin", "/bin"}) {
        if (canonical == QFileInfo(QString::fromUtf8(installed)).canonicalFilePath())
            return true;
    }
    return false;
}

} // namespace

QString DefaultSettingsPath()
{
    const QString beside = QCoreApplication::applicationDirPath();
    if (QFileInfo(beside).isWritable() && !isInstalledProgramFolder(beside))
        return QDir(beside).filePath(QString::fromLatin1(kSettingsFileName));
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(config);
    return QDir(config).filePath(QString::fromLatin1(kSettingsFileName));
}

bool InstallJapaneseQtTexts()
{
    // Kept for the whole run: the application only refers to its translators.
    static QTranslator translator;
    if (!translator.isEmpty())
        return true;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                         QStringLiteral("_"), folder))
        return false;
    return QCoreApplication::installTranslator(&translator);
}

} // namespace korvex
