// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/SpectrumPlot.h"

#include "analysis/SpectrumStats.h"
#include "graphs/ColumnFold.h"
#include "graphs/SpectrumGrid.h"
#include "graphs/SpectrumScale.h"

#include <algorithm>

namespace korvex {

// The amplitude, column and vertex buffers are sized once to kSpectrumCapacity, so every curve
// must fit in that many bins; until a record is drawn the conversion uses a 0-dB amplitude of 0.
SpectrumPlot::SpectrumPlot()
    : m_primaryAmplitudes(kSpectrumCapacity), m_primaryConversion(AnalysisSettings{}, 0.0f),
      m_columns(kSpectrumCapacity), m_vertices(kSpectrumCapacity)
{
}

// Bins at or past m_primaryBins were not part of the last record, so they read the floor instead
// of stale amplitudes left in the buffer.
float SpectrumPlot::decibels(int32_t bin) const
{
    // Bin 0 holds the DC level, which the curve never shows: it reads the floor.
    if (bin < 1 || bin >= m_primaryBins)
        return m_primaryConversion.floor();
    return m_primaryConversion(m_primaryAmplitudes[static_cast<size_t>(bin)]);
}

// The state is updated before any early return: the 0-dB amplitude, conversion and bin count
// always describe this record, even when the bitmap is left as it was.
bool SpectrumPlot::drawSpectrum(QImage& bitmap, const TMeasureData& record, TColor color,
                                const AnalysisSettings& settings, CurveRenderer& renderer,
                                int penWidth)
{
    // The amplitudes are kept even when nothing is drawn, so the readout never shows the
    // values of an earlier record.
    const float deltaF = record.deltaF;
    const int32_t n = SpectrumBinCount(record);
    m_zeroDbAmplitude = n > 0 ? LargestPeak(record.spectrum, n).amplitude : 0.0f;
    m_primaryConversion = DecibelConversion(settings, m_zeroDbAmplitude);
    m_primaryBins = n;
    if (n == 0)
        return false;
    std::copy(record.spectrum, record.spectrum + n, m_primaryAmplitudes.begin());
    // The negated test also catches a NaN peak as well as zero; either leaves no line for the
    // relative scale, so nothing is drawn.
    if (!(m_zeroDbAmplitude > 0.0f))
        return false;

    const SpectrumMapping mapping(SpectrumAxesOf(settings), bitmap.width(), bitmap.height());
    const BinRange range = SpectrumBinRange(mapping.axes(), deltaF, n);
    // Order matters: the fill clears the previous picture, the grid comes next, and the curve is
    // drawn last so it lies over the grid.
    bitmap.fill(Qt::white);
    DrawSpectrumGrid(bitmap, settings, renderer, penWidth);
    drawCurve(bitmap, record.spectrum, m_primaryConversion, deltaF, range, mapping, ToQRgb(color),
              PenMode::Copy, renderer, penWidth);
    return true;
}

void SpectrumPlot::drawSpectrumWithRef(QImage& bitmap, const TMeasureData& data,
                                       const TMeasureData& ref, const AnalysisSettings& settings,
                                       CurveRenderer& renderer, int curvePenWidth,
                                       int overlayPenWidth)
{
    // The result of drawSpectrum is not used: the reference is drawn even when the measurement
    // left the bitmap unchanged.
    drawSpectrum(bitmap, data, settings.PenColorGraph, settings, renderer, curvePenWidth);
    const int32_t n = SpectrumBinCount(ref);
    if (n == 0)
        return;
    // With an all-zero measurement there is no line to be relative to; the reference is then
    // drawn relative to its own largest line rather than not at all.
    float zeroDb = m_zeroDbAmplitude;
    if (!(zeroDb > 0.0f))
        zeroDb = LargestPeak(ref.spectrum, n).amplitude;
    const DecibelConversion toDecibels(settings, zeroDb);
    const SpectrumMapping mapping(SpectrumAxesOf(settings), bitmap.width(), bitmap.height());
    const BinRange range = SpectrumBinRange(mapping.axes(), ref.deltaF, n);
    // On the logarithmic axis the reference is masked into the picture; on the linear axis it is
    // XORed, so drawing it a second time removes it.
    const PenMode mode = settings.fLogGraph ? PenMode::Mask : PenMode::Xor;
    drawCurve(bitmap, ref.spectrum, toDecibels, ref.deltaF, range, mapping,
              ToQRgb(settings.PenColorRefGraph), mode, renderer, overlayPenWidth);
}

void SpectrumPlot::drawCurve(QImage& bitmap, const float* amplitudes,
                             const DecibelConversion& toDecibels, float deltaF,
                             const BinRange& range, const SpectrumMapping& mapping, QRgb color,
                             PenMode mode, CurveRenderer& renderer, int penWidth)
{
    // The curve is skipped when either axis is invalid, since yOf divides by the number of
    // divisions and xOf needs a finite ratio.
    if (!mapping.canDraw())
        return;
    const int32_t count = range.vertexCount();
    if (count == 0)
        return;
    // rowOf maps bin k's amplitude through the decibel conversion to a bitmap row.
    auto rowOf = [&](int32_t k) { return mapping.yOf(toDecibels(amplitudes[k])); };
    QPoint* const vertices = m_vertices.data();
    QPoint* end = vertices;
    // Column-run path: bins sharing a pixel column are merged, so a logarithmic axis with hundreds
    // of bins per column costs a few vertices per column rather than one per bin.
    if (renderer.drawsColumnRuns(bitmap)) {
        // The row never increases with the decibels, so a column's extreme rows are those
        // of its extreme decibels.
        mapping.forEachBinColumn(
            deltaF, range.first, range.last, [&](int32_t x, int32_t from, int32_t to) {
                end = AppendColumnRun(end, x, from, to, rowOf, [&](QPoint* out) {
                    // The run's highest and lowest levels give its top and bottom rows, two
                    // vertices at column x.
                    const DecibelConversion::Range levels =
                        toDecibels.range(amplitudes + from, to - from + 1);
                    *out++ = QPoint(x, mapping.yOf(levels.high));
                    *out++ = QPoint(x, mapping.yOf(levels.low));
                    return out;
                });
            });
    } else {
        // Per-bin path: one vertex per bin from range.first on, so count vertices fill m_columns
        // and m_vertices from index 0.
        mapping.binColumns(deltaF, range.first, range.last, m_columns.data());
        for (int32_t i = 0; i < count; ++i)
            *end++ = QPoint(m_columns[static_cast<size_t>(i)], rowOf(range.first + i));
    }
    // The vertex count is however many the chosen path wrote, not `count`.
    renderer.drawSegments(bitmap, vertices, static_cast<int32_t>(end - vertices), color, mode,
                          penWidth);
}

// The complement is what XORing the colour onto white leaves: red (255, 0, 0) shows as (0, 255,
// 255).
QRgb ReferenceCurveColorOnWhite(const AnalysisSettings& settings)
{
    const QRgb color = ToQRgb(settings.PenColorRefGraph);
    if (settings.fLogGraph)
        return color;
    return qRgb(255 - qRed(color), 255 - qGreen(color), 255 - qBlue(color));
}

} // namespace korvex
