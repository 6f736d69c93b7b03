// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "noise/CodeHistogram.h"
#include "noise/NoiseAnalysis.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <vector>

namespace korvex {

// Version of the noise JSON object; raised when a key changes meaning or goes.
constexpr int kNoiseJsonSchemaVersion = 1;

// What the noise figures read for one that the data does not allow.
inline const QString kNoFigure = QStringLiteral("－");

// One line of the figures: a Japanese label and the value with its unit.
struct NoiseRow
{
    QString label;
    QString value;
};

// The figures as the window and korvex-cli list them, with "－" where a figure is missing and
// a remark where the data limited it (restarts, clipping, a rate too slow).
std::vector<NoiseRow> NoiseRows(const NoiseFigures& figures);

// Which of the optional parts the JSON object carries.
struct NoiseJsonParts
{
    bool band = false;
    bool allan = false;
    bool trend = false;
};

// The figures for scripts in SI units under fixed names (code_noise_rms, noise_pp_0p1_10hz_v,
// ...); a figure the data does not allow is null.
QJsonObject NoiseJson(const NoiseFigures& figures, const NoiseJsonParts& parts);

// The exports: "code,count" with one line per code that occurred; the Allan deviation; the
// trend. Plain ASCII with LF line ends, numbers to 17 significant digits.
QByteArray HistogramCsv(const CodeHistogram& histogram);
QByteArray AllanCsv(const std::vector<AllanPoint>& points);
QByteArray TrendCsv(const std::vector<TrendPoint>& points);

// Volts in V, mV, µV or nV, whichever keeps the number at 1 or more, to four significant
// digits.
QString NoiseVoltsText(double volts);

} // namespace korvex
