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

// The file dialogs' own captions, one for each command, so that a dialog says what its file
// is for.
inline QString DataLoadCaption()
{
    return QStringLiteral("データファイルを開く");
}
inline QString ReferenceLoadCaption()
{
    return QStringLiteral("参照データファイルを開く");
}
inline QString DataSaveCaption()
{
    return QStringLiteral("データを保存");
}
inline QString NewFileCaption()
{
    return QStringLiteral("新規ファイル (次の計測データの保存先)");
}
inline QString AutoSaveFileCaption()
{
    return QStringLiteral("自動保存するデータファイル");
}
inline QString SettingsLoadCaption()
{
    return QStringLiteral("設定ファイルを開く");
}
inline QString SettingsSaveCaption()
{
    return QStringLiteral("設定ファイルを保存");
}
inline QString FftExportCaption()
{
    return QStringLiteral("FFT結果出力");
}

} // namespace korvex
