// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/DesignFont.h"

#include <QApplication>
#include <QFont>

namespace korvex {
namespace {

constexpr const char* kDesignFontFamily = "ＭＳ Ｐゴシック";
// IPAGothic rather than its proportional sibling IPAPGothic: its half-width digits are 6
// pixels wide at 12 pixels, as the design font's, so 8-digit codes, nine-character readouts
// and the frequency labels fit where the layout puts them (IPAPGothic's digits take 8).
constexpr const char* kSubstituteFamily = "IPAGothic";
constexpr int kDesignFontPixels = 12;

} // namespace

void InstallDesignFont()
{
    const QString family = QString::fromUtf8(kDesignFontFamily);
    QFont::insertSubstitution(family, QString::fromLatin1(kSubstituteFamily));
    QFont font(family);
    font.setPixelSize(kDesignFontPixels);
    QApplication::setFont(font);
}

} // namespace korvex
