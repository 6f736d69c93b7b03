#include "app/AppSetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace korvex {
namespace {

constexpr const char* kSettingsFileName = "Korvexini.prf";

} // namespace

QString DefaultSettingsPath()
{
    const QString beside = QCoreApplication::applicationDirPath();
    if (QFileInfo(beside).isWritable())
        return QDir(beside).filePath(QString::fromLatin1(kSettingsFileName));
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(config);
    return QDir(config).filePath(QString::fromLatin1(kSettingsFileName));
}

} // namespace korvex
