// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/AnalysisSettings.h"
#include "core/AdUnitSettings.h"
#include "core/MeasureData.h"

#include <QDateTime>
#include <QString>

namespace korvex {

// A number and its unit, as a readout edit and its unit label show them.
struct ValueWithUnit
{
    QString number;
    QString unit;
};

// The RMS readout of a value in volts: "0.000" in V, mV, uV or nV RMS.
ValueWithUnit RmsReadout(float rmsVolts);

// The window part of the resolution text, e.g. "窓関数=ハニング窓(補正あり)"; empty for an
// index outside 0..3.
QString WindowText(int32_t whichWindowFunc, bool corrected);

// Status panel 2 after an analysis: frequency step, dB mode and window. Empty without data.
QString ResolutionText(bool dataPresent, const TMeasureData& data, const AdUnitSettings& unit,
                       const AnalysisSettings& settings);

// When a measurement with `remainingMs` still to go will end: "終了予定" and, on a line of
// its own, "14:05:09", or the date and "14:05" when it is not today.
QString ExpectedEndText(const QDateTime& now, double remainingMs);

} // namespace korvex
