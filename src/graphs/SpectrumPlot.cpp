// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/SpectrumPlot.h"

#include "analysis/SpectrumStats.h"
#include "graphs/SpectrumGrid.h"
#include "graphs/SpectrumScale.h"

namespace korvex {

SpectrumPlot::SpectrumPlot()
    : m_primary(kSpectrumCapacity), m_overlay(kSpectrumCapacity), m_columns(kSpectrumCapacity),
      m_vertices(kSpectrumCapacity)
{
}

float SpectrumPlot::decibels(int32_t bin) const
{
    if (bin < 0 || bin >= m_primaryBins)
        return m_primaryFloor;
    return m_primary[static_cast<size_t>(bin)];
}

bool SpectrumPlot::drawSpectrum(QImage& bitmap, const TMeasureData& record, TColor color,
                                const AnalysisSettings& settings, CurveRenderer& renderer,
                                int penWidth)
{
    // The decibels are taken even when nothing is drawn, so the readout never shows the
    // values of an earlier record.
    const float deltaF = record.deltaF;
    const int32_t n = SpectrumBinCount(record);
    m_zeroDbAmplitude = n > 0 ? LargestPeak(record.spectrum, n).amplitude : 0.0f;
    const DecibelConversion toDecibels(settings, m_zeroDbAmplitude);
    m_primaryFloor = toDecibels.floor();
    m_primaryBins = n;
    if (n == 0)
        return false;
    m_primary[0] = toDecibels.floor();
    for (int32_t k = 1; k < n; ++k)
        m_primary[static_cast<size_t>(k)] = toDecibels(record.spectrum[k]);
    if (!(m_zeroDbAmplitude > 0.0f))
        return false;

    const SpectrumMapping mapping(SpectrumAxesOf(settings), bitmap.width(), bitmap.height());
    const BinRange range = SpectrumBinRange(mapping.axes(), deltaF, n);
    bitmap.fill(Qt::white);
    DrawSpectrumGrid(bitmap, settings, renderer, penWidth);
    drawCurve(bitmap, m_primary, deltaF, range, mapping, ToQRgb(color), PenMode::Copy, renderer,
              penWidth);
    return true;
}

void SpectrumPlot::drawSpectrumWithRef(QImage& bitmap, const TMeasureData& data,
                                       const TMeasureData& ref, const AnalysisSettings& settings,
                                       CurveRenderer& renderer, int curvePenWidth,
                                       int overlayPenWidth)
{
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
    m_overlay[0] = toDecibels.floor();
    for (int32_t k = 1; k < n; ++k)
        m_overlay[static_cast<size_t>(k)] = toDecibels(ref.spectrum[k]);

    const SpectrumMapping mapping(SpectrumAxesOf(settings), bitmap.width(), bitmap.height());
    const BinRange range = SpectrumBinRange(mapping.axes(), ref.deltaF, n);
    const PenMode mode = settings.fLogGraph ? PenMode::Mask : PenMode::Xor;
    drawCurve(bitmap, m_overlay, ref.deltaF, range, mapping, ToQRgb(settings.PenColorRefGraph),
              mode, renderer, overlayPenWidth);
}

void SpectrumPlot::drawCurve(QImage& bitmap, const std::vector<float>& decibels, float deltaF,
                             const BinRange& range, const SpectrumMapping& mapping, QRgb color,
                             PenMode mode, CurveRenderer& renderer, int penWidth)
{
    if (!mapping.canDraw())
        return;
    const int32_t count = range.vertexCount();
    if (count == 0)
        return;
    mapping.binColumns(deltaF, range.first, range.last, m_columns.data());
    for (int32_t i = 0; i < count; ++i) {
        m_vertices[static_cast<size_t>(i)] =
            QPoint(m_columns[static_cast<size_t>(i)],
                   mapping.yOf(decibels[static_cast<size_t>(range.first + i)]));
    }
    renderer.drawSegments(bitmap, m_vertices.data(), count, color, mode, penWidth);
}

QRgb ReferenceCurveColorOnWhite(const AnalysisSettings& settings)
{
    const QRgb color = ToQRgb(settings.PenColorRefGraph);
    if (settings.fLogGraph)
        return color;
    return qRgb(255 - qRed(color), 255 - qGreen(color), 255 - qBlue(color));
}

} // namespace korvex
