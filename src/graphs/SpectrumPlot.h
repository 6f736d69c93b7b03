// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/AnalysisSettings.h"
#include "core/MeasureData.h"
#include "graphs/CurveRenderer.h"
#include "graphs/SpectrumBins.h"
#include "graphs/SpectrumDecibels.h"

#include <QImage>
#include <QPoint>

#include <cstdint>
#include <vector>

namespace korvex {

class SpectrumMapping;

// The spectrum graph: a record's amplitude spectrum in decibels over the frequency axis,
// optionally with the reference record's spectrum drawn over it. Draws into any bitmap with
// any pen width, so the screen and the printed report share it. Keeps the amplitudes of the
// last measured curve, so their decibel values can be read.
class SpectrumPlot
{
public:
    SpectrumPlot();

    // One record's spectrum: fills the bitmap white, draws the grid and the curve. Draws
    // nothing, leaving the bitmap as it was, for a record without samples or without a
    // positive line; its decibel values are still taken for the readout.
    bool drawSpectrum(QImage& bitmap, const TMeasureData& record, TColor color,
                      const AnalysisSettings& settings, CurveRenderer& renderer, int penWidth);

    // The measurement as above and over it the reference, in the reference colour: masked
    // into the picture on the logarithmic axis, XORed on the linear one. On the relative
    // scale the reference is relative to the measurement's largest line.
    void drawSpectrumWithRef(QImage& bitmap, const TMeasureData& data, const TMeasureData& ref,
                             const AnalysisSettings& settings, CurveRenderer& renderer,
                             int curvePenWidth, int overlayPenWidth);

    // Decibel value of a bin of the last measured curve; the floor for a bin it did not have.
    float decibels(int32_t bin) const;
    // The 0-dB amplitude of the relative scale: the largest line of the last measured curve.
    float zeroDbAmplitude() const { return m_zeroDbAmplitude; }

private:
    // The curve over bins range.first (at least 1) to range.last of the amplitudes.
    void drawCurve(QImage& bitmap, const float* amplitudes, const DecibelConversion& toDecibels,
                   float deltaF, const BinRange& range, const SpectrumMapping& mapping, QRgb color,
                   PenMode mode, CurveRenderer& renderer, int penWidth);

    std::vector<float> m_primaryAmplitudes; // the measured (or only) curve's, per bin
    DecibelConversion m_primaryConversion;  // and their conversion
    int32_t m_primaryBins = 0;
    std::vector<int32_t> m_columns;
    std::vector<QPoint> m_vertices;
    float m_zeroDbAmplitude = 0.0f;
};

// The colour the reference spectrum shows on the white graph: its own on the logarithmic axis,
// where it is masked in, its complement on the linear axis, where it is XORed.
QRgb ReferenceCurveColorOnWhite(const AnalysisSettings& settings);

} // namespace korvex
