// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/TGraph_FFT.h"

#include "graphs/SpectrumGrid.h"

#include <QLabel>
#include <QPainter>

namespace korvex {
namespace {

constexpr int32_t kAxisTextPoints = 9;

// The record drawn in place of a reference that is not shown.
const TMeasureData& noRecord()
{
    static const TMeasureData none;
    return none;
}

// Black text in the screen labels' typeface at 9 points of the page's resolution.
void prepareCanvas(QPainter& canvas, const QFont& labelFont)
{
    canvas.setBrush(Qt::white);
    canvas.setPen(Qt::black);
    QFont font = labelFont;
    font.setPixelSize(PointsToPixels(kAxisTextPoints, canvas.device()->logicalDpiY()));
    canvas.setFont(font);
}

void writeTexts(QPainter& canvas, const std::vector<PrintedText>& texts)
{
    const QPoint toBaseline(0, canvas.fontMetrics().ascent());
    for (const PrintedText& text : texts)
        canvas.drawText(text.topLeft + toBaseline, text.text);
}

} // namespace

template <size_t N> std::array<ScreenLabel, N> TGraph_FFT::screenLabels(QLabel* const* labels) const
{
    std::array<ScreenLabel, N> screen;
    for (size_t i = 0; i < N; ++i)
        screen[i] = {labels[i]->text(), labels[i]->size()};
    return screen;
}

void TGraph_FFT::DrawSpectrumForPrint(QImage& bitmap, bool withReference)
{
    // A measurement without a positive line draws no curve and leaves the bitmap alone, and
    // the report paints both graphs into one bitmap: the empty grid goes in first, so such a
    // page shows the grid the window shows rather than the waveform painted before.
    bitmap.fill(Qt::white);
    DrawSpectrumGrid(bitmap, m_settings, m_renderer, kPrintPenWidth);
    m_spectrum.drawSpectrumWithRef(bitmap, m_data, withReference ? m_ref : noRecord(), m_settings,
                                   m_renderer, kPrintPenWidth, kPrintPenWidth);
}

void TGraph_FFT::DrawWaveForPrint(QImage& bitmap, bool withReference)
{
    m_wave.drawWaveWithRef(bitmap, m_data, withReference ? m_ref : noRecord(), m_settings,
                           m_renderer, kPrintPenWidth);
}

void TGraph_FFT::PrintFreqLabels(QPainter& canvas, float scale, const GraphRect& graph)
{
    refreshFrequencyTexts();
    prepareCanvas(canvas, frequencyLabel(0)->font());
    const QFontMetrics metrics = canvas.fontMetrics();
    const auto widthOf = [&metrics](const QString& text) {
        return static_cast<int32_t>(metrics.horizontalAdvance(text));
    };
    // At least a space between two texts, as on the screen.
    writeTexts(canvas, WithoutOverlaps(
                           PrintedFrequencyTexts(m_settings, scale, graph,
                                                 screenLabels<kFrequencyLabelCount>(&m_labels[0])),
                           widthOf, widthOf(QStringLiteral(" "))));
}

void TGraph_FFT::PrintDBLabels(QPainter& canvas, float scale, const GraphRect& graph)
{
    refreshDecibelTexts();
    prepareCanvas(canvas, decibelLabel(0)->font());
    writeTexts(canvas, PrintedDecibelTexts(
                           m_settings, scale, graph,
                           screenLabels<kDecibelLabelCount>(&m_labels[kFrequencyLabelCount])));
}

void TGraph_FFT::PrintVoltLabels(QPainter& canvas, float scale, const GraphRect& graph)
{
    refreshWaveTexts();
    prepareCanvas(canvas, waveLabel(kVoltUnitLabel)->font());
    writeTexts(canvas, PrintedVoltTexts(scale, graph,
                                        screenLabels<kWaveLabelCount>(
                                            &m_labels[kFrequencyLabelCount + kDecibelLabelCount])));
}

void TGraph_FFT::PrintTimeLabels(QPainter& canvas, float scale, const GraphRect& graph)
{
    refreshWaveTexts();
    prepareCanvas(canvas, waveLabel(kTimeStartLabel)->font());
    writeTexts(canvas, PrintedTimeTexts(scale, graph,
                                        screenLabels<kWaveLabelCount>(
                                            &m_labels[kFrequencyLabelCount + kDecibelLabelCount])));
}

} // namespace korvex
