// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/AnalysisSettings.h"
#include "core/AdUnitSettings.h"
#include "core/MeasureData.h"
#include "graphs/CurveRenderer.h"
#include "graphs/PeakCursor.h"
#include "graphs/PeakReadout.h"
#include "graphs/PrintedLabels.h"
#include "graphs/SpectrumPlot.h"
#include "graphs/WavePlot.h"

#include <QImage>
#include <QSize>

#include <array>
#include <cstdint>
#include <functional>

class QLabel;
class QPainter;

namespace korvex {

class PaintBox;

// The graph drawer of the main window: lays out the spectrum box (PaintBox1) and the
// waveform box (PaintBox3) with their 44 axis labels, keeps an off-screen bitmap for each
// graph, draws the spectrum and waveform curves into them and copies them to the screen, and
// fills the peak readout. All arithmetic lives in plain functions and classes
// (SpectrumScale, SpectrumGrid, SpectrumLabels, SpectrumPlot, WaveScales, WaveLabels,
// WavePlot, PeakCursor, PeakReadoutText); this class only binds them to the widgets.
class TGraph_FFT
{
public:
    // The graph label list: the 17 frequency labels, the 21 decibel labels, then
    // LabelVoltmax, LabelVoltzero, LabelVoltmin, LabelVoltUnit, LabelTimeS, LabelTimeE.
    static constexpr int kLabelCount = 44;
    using LabelList = std::array<QLabel*, kLabelCount>;

    // The boxes and labels are children of one widget, so box and label positions share its
    // coordinates. `windowOuterSize` gives the main window's outer size (client + frame),
    // from which the boxes are laid out. The renderer draws every curve and grid line.
    TGraph_FFT(PaintBox* spectrumBox, PaintBox* waveBox, const LabelList& labels,
               const TMeasureData& ref, const TMeasureData& data, const AdUnitSettings& adSettings,
               const AnalysisSettings& settings, std::function<QSize()> windowOuterSize,
               CurveRenderer renderer = CurveRenderer());

    TGraph_FFT(const TGraph_FFT&) = delete;
    TGraph_FFT& operator=(const TGraph_FFT&) = delete;

    // Frame: bitmap sizes from the boxes, box and label placement, ranges and label texts,
    // empty grids, and the copy of the bitmaps onto the screen.
    void ResizeBitmaps();
    void LayoutGraphs();
    void UpdateScales();
    void ClearGraphs();
    void CopyToScreen();

    // Spectrum of one record (the measurement in the graph colour, the reference in the
    // reference colour), or the measurement with the reference over it; then on screen.
    void DrawSpectrum(const TMeasureData& source);
    void DrawSpectrumWithRef();

    // Waveform of one record, or of both on a common time axis; then on screen.
    void DrawWave(const TMeasureData& source);
    void DrawWaveWithRef();

    // The printed report (TGraph_FFTPrint.cpp). The graphs are drawn into the report's own
    // bitmap at the printer's resolution with pens 5 pixels wide, the measurement with the
    // reference when `withReference` is set; the on-screen bitmaps are not touched. The axis
    // texts are written on the page around a graph copied to `graph`, their label texts
    // refreshed first and their places taken from the screen labels' sizes times `scale`
    // (printer pixels per screen pixel).
    static constexpr int kPrintPenWidth = 5;
    void DrawSpectrumForPrint(QImage& bitmap, bool withReference);
    void DrawWaveForPrint(QImage& bitmap, bool withReference);
    void PrintFreqLabels(QPainter& canvas, float scale, const GraphRect& graph);
    void PrintDBLabels(QPainter& canvas, float scale, const GraphRect& graph);
    void PrintVoltLabels(QPainter& canvas, float scale, const GraphRect& graph);
    void PrintTimeLabels(QPainter& canvas, float scale, const GraphRect& graph);

    // Peak readout. Each fills `readout` and answers true when the readout changed; the
    // stepping answers false at the ends of the spectrum, ShowBinReadout for a click the axis
    // cannot map (-1). A click beyond the spectrum's lines shows its first or last line.
    bool ShowLargestPeak(const TMeasureData& data, TPeakReadout& readout);
    bool StepPeakForward(const TMeasureData& data, TPeakReadout& readout);
    bool StepPeakBack(const TMeasureData& data, TPeakReadout& readout);
    // Several lines at once (negative: down), or to the next peak either way (PeakCursor).
    bool StepPeakLines(const TMeasureData& data, int32_t lines, TPeakReadout& readout);
    bool StepToNextPeak(const TMeasureData& data, int direction, TPeakReadout& readout);
    bool ShowBinReadout(int32_t bin, TPeakReadout& readout);
    // The line the peak readout shows.
    int32_t cursorBin() const { return m_cursor.cursorBin(); }
    // The line under horizontal position x of the spectrum box, or -1.
    int32_t BinAtX(int32_t boxWidth, int32_t x) const;

    // Code statistics of the measurement for the status bar; each also keeps the range for
    // the waveform labels.
    int32_t MaxCode();
    int32_t MinCode();
    static float CodeToMicrovolts(int32_t code);
    static float CodeSpanToMicrovolts(int64_t span);

    // The off-screen pictures, as the printed report and the tests see them.
    const QImage& spectrumBitmap() const { return m_spectrumBitmap; }
    const QImage& waveBitmap() const { return m_waveBitmap; }

private:
    QLabel* frequencyLabel(int i) const;
    QLabel* decibelLabel(int i) const;
    QLabel* waveLabel(int role) const;
    void refreshFrequencyTexts();
    void refreshDecibelTexts();
    void refreshWaveTexts();
    template <size_t N> std::array<ScreenLabel, N> screenLabels(QLabel* const* labels) const;
    void placeSpectrumLabels();
    void placeWaveLabels();
    void showWaveGraph(bool shown);
    bool fillReadout(const TMeasureData& data, int32_t bin, float amplitude, TPeakReadout& readout);
    // The marker of the readout's line on the spectrum box, while the measurement has lines.
    void placeMarker();
    void copyGraph(PaintBox& box, const QImage& bitmap);
    static void resizeBitmap(QImage& bitmap, const PaintBox& box);

    PaintBox* m_spectrumBox;
    PaintBox* m_waveBox;
    LabelList m_labels;
    const TMeasureData& m_ref;
    const TMeasureData& m_data;
    const AdUnitSettings& m_adSettings;
    const AnalysisSettings& m_settings;
    std::function<QSize()> m_windowOuterSize;

    QImage m_spectrumBitmap;
    QImage m_waveBitmap;
    CurveRenderer m_renderer;
    SpectrumPlot m_spectrum;
    WavePlot m_wave;
    PeakCursor m_cursor;
};

} // namespace korvex
