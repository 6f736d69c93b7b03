#include "app/AppSetup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QStandardPaths>

namespace korvex {
namespace {

constexpr const char* kDesignFontFamily = "ＭＳ Ｐゴシック";
// IPAGothic rather than its proportional sibling IPAPGothic: its half-width digits are 6
// pixels wide at 12 pixels, as the design font's, so 8-digit codes, nine-character readouts
// and the frequency labels fit where the layout puts them (IPAPGothic's digits take 8).
constexpr const char* kSubstituteFamily = "IPAGothic";
constexpr int kDesignFontPixels = 12;
constexpr const char* kSettingsFileName = "Korvexini.prf";

} // namespace

void InstallDesignFont()
{
    const QString family = QString::fromUtf8(kDesignFontFamily);
    QFont::insertSubstitution(family, QString::fromLatin1(kSubstituteFamily));
    QFont font(family);
    font.setPixelSize(kDesignFontPixels);
    QApplication::setFont(font);
}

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
