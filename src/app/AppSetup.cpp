// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppSetup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTranslator>

namespace korvex {
namespace {

constexpr const char* kSettingsFileName = "Korvexini.prf";

// A build folder is the one place a copy keeps its settings beside itself: a developer runs
// several builds side by side. Any installed copy, whatever its prefix, uses the user's
// folder, since the folder it was installed to is not the user's.
bool isBuildFolder(const QString& folder)
{
    return QFileInfo::exists(QDir(folder).filePath(QStringLiteral("CMakeCache.txt")));
}

} // namespace

QString SettingsPathFor(const QString& programFolder)
{
    if (isBuildFolder(programFolder) && QFileInfo(programFolder).isWritable())
        return QDir(programFolder).filePath(QString::fromLatin1(kSettingsFileName));
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(config);
    return QDir(config).filePath(QString::fromLatin1(kSettingsFileName));
}

QString DefaultSettingsPath()
{
    return SettingsPathFor(QCoreApplication::applicationDirPath());
}

void SetProgramIdentity()
{
    QGuiApplication::setDesktopFileName(QStringLiteral("korvex"));
    // The installed theme icon first; a copy run from its build folder has its own.
    QIcon bundled;
    for (int size : {16, 32, 48, 64, 128, 256})
        bundled.addFile(QStringLiteral(":/icons/korvex-%1.png").arg(size));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("korvex"), bundled));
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
