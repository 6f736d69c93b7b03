// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/WaveScales.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>

namespace korvex {

// The six labels of the waveform graph, in the order of the graph label list.
enum WaveLabelRole : int
{
    kVoltMaxLabel,   // LabelVoltmax
    kVoltZeroLabel,  // LabelVoltzero
    kVoltMinLabel,   // LabelVoltmin
    kVoltUnitLabel,  // LabelVoltUnit
    kTimeStartLabel, // LabelTimeS
    kTimeEndLabel,   // LabelTimeE
    kWaveLabelCount,
};

struct VerticalLabelTexts
{
    QString max;
    QString zero; // the middle of the range
    QString min;
    QString unit;
};

// Volts with the number of decimals and the unit chosen by the size of the range: "[V]",
// "[mV]", "[uV]" or "[nV]".
VerticalLabelTexts VoltLabelTexts(const VoltRange& range);
// Codes as decimal integers with the unit "[digit]"; a code wider than the 24-bit codes the
// labels have room for is shortened visibly to three significant digits ("-2.15e9").
VerticalLabelTexts CodeLabelTexts(const CodeRange& range);

// A time span in milliseconds as the time axis names it: "us" below a millisecond, "ms" with
// two decimals below a second, "s" with three decimals from a second on.
QString FormatTimeSpan(float milliseconds);

// Places the six labels around the waveform box: the values right-aligned 2 pixels left of
// it at the rows where the range's maximum, middle and minimum land, the unit centred on its
// top edge, the time texts under its two ends.
std::array<QPoint, kWaveLabelCount>
PlaceWaveLabels(const QRect& box, const std::array<QSize, kWaveLabelCount>& sizes);

} // namespace korvex
