// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace korvex {

// The filters of the file dialogs, "description|pattern", and the pattern each dialog starts
// with when there is no name to offer.
inline QString DataFileFilter()
{
    return QStringLiteral("データファイル (*.DTA)|*.DTA");
}
// The new-file command's dialog has always said it in English.
inline QString NewDataFileFilter()
{
    return QStringLiteral("Data files (*.DTA)|*.DTA");
}
inline QString SettingsFileFilter()
{
    return QStringLiteral("設定 ファイル (*.prf)|*.prf");
}
inline QString FftFileFilter()
{
    return QStringLiteral("FFTファイル (*.FFT)|*.FFT");
}
inline QString DataFilePattern()
{
    return QStringLiteral("*.DTA");
}
inline QString SettingsFilePattern()
{
    return QStringLiteral("*.prf");
}
inline QString FftFilePattern()
{
    return QStringLiteral("*.FFT");
}

} // namespace korvex
