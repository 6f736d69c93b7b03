// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/TGraph_FFT.h"

#include "graphs/PaintBox.h"
#include "graphs/PeakReadoutText.h"
#include "graphs/SpectrumDecibels.h"
#include "graphs/SpectrumGrid.h"
#include "graphs/SpectrumLabels.h"
#include "graphs/SpectrumScale.h"
#include "graphs/WaveLabels.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace korvex {
namespace {

// Layout of the boxes in the main window, from its outer width W and height H.
constexpr int kBoxLeft = 56;
// Layout example for an 800 x 600 window: without the waveform the spectrum box is 604 x 480 at
// (56, 16); with it both boxes are 604 x 227, the spectrum's top at 268.
constexpr int kBoxTop = 16;
constexpr int kWidthAllowance = 196;        // box width W - 196
constexpr int kSpectrumOnlyAllowance = 120; // spectrum height H - 120 without the waveform
constexpr int kTwoGraphsAllowance = 145;    // each graph (H - 145) / 2 high with the waveform
constexpr int kSpectrumBelowWave = 41;      // spectrum top = waveform height + 41
constexpr int kScreenPenWidth = 1;

// The geometries are read after the texts are set, because adjustSize has already given each label
// the size that placement centres and aligns.
template <size_t N> std::array<QRect, N> geometries(QLabel* const* labels)
{
    std::array<QRect, N> rects;
    for (size_t i = 0; i < N; ++i)
        rects[i] = labels[i]->geometry();
    return rects;
}

void setLabelText(QLabel* label, const QString& text)
{
    label->setText(text);
    label->adjustSize(); // the labels size themselves to their texts
}

// A black frame one pixel wide along the edges of the box's picture.
void drawFrame(QPainter& painter, const QSize& size)
{
    // The frame takes the outer pixel ring of the box's screen; that is why the bitmaps are two
    // pixels smaller and copied in at (1, 1).
    const int w = size.width();
    const int h = size.height();
    painter.fillRect(0, 0, w, 1, Qt::black);
    painter.fillRect(0, h - 1, w, 1, Qt::black);
    painter.fillRect(0, 0, 1, h, Qt::black);
    painter.fillRect(w - 1, 0, 1, h, Qt::black);
}

} // namespace

// The box and label pointers are used without ownership checks, and the records and settings are
// held by reference, so each must outlive the graph.
TGraph_FFT::TGraph_FFT(PaintBox* spectrumBox, PaintBox* waveBox, const LabelList& labels,
                       const TMeasureData& ref, const TMeasureData& data,
                       const AdUnitSettings& adSettings, const AnalysisSettings& settings,
                       std::function<QSize()> windowOuterSize, CurveRenderer renderer)
    : m_spectrumBox(spectrumBox), m_waveBox(waveBox), m_labels(labels), m_ref(ref), m_data(data),
      m_adSettings(adSettings), m_settings(settings), m_windowOuterSize(std::move(windowOuterSize)),
      m_renderer(std::move(renderer))
{
    // The labels size themselves to their texts. The code range starts empty, at mid-scale
    // +-10 codes, until a record holds samples.
    for (QLabel* label : m_labels)
        label->adjustSize();
    ResizeBitmaps();
}

// m_labels holds the frequency labels first, then the decibel labels, then the waveform labels by
// role; the three accessors index into that order.
QLabel* TGraph_FFT::frequencyLabel(int i) const
{
    return m_labels[static_cast<size_t>(i)];
}

QLabel* TGraph_FFT::decibelLabel(int i) const
{
    return m_labels[static_cast<size_t>(kFrequencyLabelCount + i)];
}

QLabel* TGraph_FFT::waveLabel(int role) const
{
    return m_labels[static_cast<size_t>(kFrequencyLabelCount + kDecibelLabelCount + role)];
}

// A bitmap of unchanged size keeps its picture; otherwise it is two pixels smaller than the box on
// each axis, and an empty size gives a null image.
void TGraph_FFT::resizeBitmap(QImage& bitmap, const PaintBox& box)
{
    const QSize size(std::max(box.width() - 2, 0), std::max(box.height() - 2, 0));
    if (bitmap.size() == size)
        return;
    bitmap = size.isEmpty() ? QImage() : QImage(size, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
}

// The waveform bitmap is resized only while that graph is shown, so it may keep an old size while
// hidden.
void TGraph_FFT::ResizeBitmaps()
{
    if (m_spectrumBox == nullptr || m_waveBox == nullptr)
        return;
    resizeBitmap(m_spectrumBitmap, *m_spectrumBox);
    if (m_settings.fWaveGraph)
        resizeBitmap(m_waveBitmap, *m_waveBox);
}

// Each box gets its geometry before its labels are placed, since placement reads the box geometry;
// a missing size callback gives an empty size and zero-sized boxes.
void TGraph_FFT::LayoutGraphs()
{
    const QSize outer = m_windowOuterSize ? m_windowOuterSize() : QSize();
    const int width = std::max(outer.width() - kWidthAllowance, 0);
    if (!m_settings.fWaveGraph) {
        m_spectrumBox->setGeometry(kBoxLeft, kBoxTop, width,
                                   std::max(outer.height() - kSpectrumOnlyAllowance, 0));
        placeSpectrumLabels();
        m_spectrumBox->show();
        showWaveGraph(false);
        return;
    }
    const int height = std::max((outer.height() - kTwoGraphsAllowance) / 2, 0);
    m_waveBox->setGeometry(kBoxLeft, kBoxTop, width, height);
    placeWaveLabels();
    m_spectrumBox->setGeometry(kBoxLeft, height + kSpectrumBelowWave, width, height);
    placeSpectrumLabels();
    m_spectrumBox->show();
    showWaveGraph(true);
}

// If a placement function returns nothing, those labels keep their previous position and
// visibility.
void TGraph_FFT::placeSpectrumLabels()
{
    const QRect box = m_spectrumBox->geometry();
    QLabel* const* frequencyLabels = &m_labels[0];
    QLabel* const* decibelLabels = &m_labels[kFrequencyLabelCount];
    if (const auto places = PlaceFrequencyLabels(
            m_settings, box, geometries<kFrequencyLabelCount>(frequencyLabels))) {
        for (int i = 0; i < kFrequencyLabelCount; ++i) {
            frequencyLabel(i)->move((*places)[i].topLeft);
            frequencyLabel(i)->setVisible((*places)[i].visible);
        }
    }
    if (const auto places =
            PlaceDecibelLabels(m_settings, box, geometries<kDecibelLabelCount>(decibelLabels))) {
        for (int i = 0; i < kDecibelLabelCount; ++i) {
            decibelLabel(i)->move((*places)[i].topLeft);
            decibelLabel(i)->setVisible((*places)[i].visible);
        }
    }
}

void TGraph_FFT::placeWaveLabels()
{
    std::array<QSize, kWaveLabelCount> sizes;
    for (int role = 0; role < kWaveLabelCount; ++role)
        sizes[role] = waveLabel(role)->size();
    const std::array<QPoint, kWaveLabelCount> places =
        PlaceWaveLabels(m_waveBox->geometry(), sizes);
    for (int role = 0; role < kWaveLabelCount; ++role)
        waveLabel(role)->move(places[role]);
}

void TGraph_FFT::showWaveGraph(bool shown)
{
    m_waveBox->setVisible(shown);
    for (int role = 0; role < kWaveLabelCount; ++role)
        waveLabel(role)->setVisible(shown);
}

// The ranges are set first because refreshWaveTexts reads them; with both records present the
// range covers both.
void TGraph_FFT::UpdateScales()
{
    const bool withData = m_data.ad_dnum > 0;
    const bool withRef = m_ref.ad_dnum > 0;
    const bool removeMean = m_settings.fDCCut_SigGraph != 0;
    if (withData && withRef) {
        m_wave.setCodeRange(CodeRangeOf(m_data, m_ref));
        m_wave.setVoltRange(VoltRangeOf(m_data, m_ref, removeMean));
    } else if (withData || withRef) {
        const TMeasureData& record = withData ? m_data : m_ref;
        m_wave.setCodeRange(CodeRangeOf(record));
        m_wave.setVoltRange(VoltRangeOf(record, removeMean));
    } else {
        // Without samples the labels show the empty ranges, not those of dropped data.
        m_wave.setCodeRange(CodeRange{});
        m_wave.setVoltRange(VoltRange{});
    }

    refreshFrequencyTexts();
    refreshDecibelTexts();
    if (m_settings.fWaveGraph)
        refreshWaveTexts();
}

// Empty entries are skipped, so on the linear axis labels past its count keep their old texts.
void TGraph_FFT::refreshFrequencyTexts()
{
    const FrequencyLabelTexts texts = FrequencyLabelTextsFor(m_settings);
    for (int i = 0; i < kFrequencyLabelCount; ++i) {
        if (texts[i])
            setLabelText(frequencyLabel(i), *texts[i]);
    }
}

void TGraph_FFT::refreshDecibelTexts()
{
    const auto texts = DecibelLabelTextsFor(m_settings);
    for (int i = 0; i < kDecibelLabelCount; ++i)
        setLabelText(decibelLabel(i), texts[i]);
}

// From the ranges of the last drawing or scale update.
void TGraph_FFT::refreshWaveTexts()
{
    const VerticalLabelTexts vertical = m_settings.fSig_Volt ? VoltLabelTexts(m_wave.voltRange())
                                                             : CodeLabelTexts(m_wave.codeRange());
    setLabelText(waveLabel(kVoltMaxLabel), vertical.max);
    setLabelText(waveLabel(kVoltZeroLabel), vertical.zero);
    setLabelText(waveLabel(kVoltMinLabel), vertical.min);
    setLabelText(waveLabel(kVoltUnitLabel), vertical.unit);
    setLabelText(waveLabel(kTimeStartLabel), QStringLiteral("0"));
    setLabelText(waveLabel(kTimeEndLabel),
                 FormatTimeSpan(WaveTimeSpan(m_data, m_ref, m_adSettings, m_settings)));
}

// A hidden waveform box is skipped; the bitmaps are reset to a bare grid but reach the screen only
// on the next copyGraph or CopyToScreen.
void TGraph_FFT::ClearGraphs()
{
    for (PaintBox* box : {m_spectrumBox, m_waveBox}) {
        if (box == m_waveBox && box->isHidden())
            continue;
        QImage& screen = box->screen();
        if (screen.isNull())
            continue;
        screen.fill(Qt::white);
        QPainter painter(&screen);
        drawFrame(painter, screen.size());
        painter.end();
        box->update();
    }
    // -1 is the same value placeMarker passes when no column is in the bitmap.
    m_spectrumBox->setMarker(-1);
    m_spectrumBitmap.fill(Qt::white);
    DrawSpectrumGrid(m_spectrumBitmap, m_settings, m_renderer, kScreenPenWidth);
    if (m_settings.fWaveGraph) {
        m_waveBitmap.fill(Qt::white);
        m_wave.drawGrid(m_waveBitmap, MeasurementTimeSpan(m_adSettings, m_settings), m_settings,
                        m_renderer, kScreenPenWidth);
    }
}

// Source composition copies the bitmap pixels as they are; the source rectangle is limited to the
// screen inside the frame.
void TGraph_FFT::copyGraph(PaintBox& box, const QImage& bitmap)
{
    QImage& screen = box.screen();
    if (screen.isNull())
        return;
    QPainter painter(&screen);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    drawFrame(painter, screen.size());
    painter.drawImage(QPoint(1, 1), bitmap, QRect(0, 0, screen.width() - 2, screen.height() - 2));
    painter.end();
    box.update();
    // The marker is set again after each spectrum copy, since the bitmap or the axes may have
    // changed.
    if (&box == m_spectrumBox)
        placeMarker();
}

void TGraph_FFT::CopyToScreen()
{
    copyGraph(*m_spectrumBox, m_spectrumBitmap);
    if (m_settings.fWaveGraph)
        copyGraph(*m_waveBox, m_waveBitmap);
}

// The colour is chosen by which object is passed, not by its contents: only the reference record
// itself gets the reference colour.
void TGraph_FFT::DrawSpectrum(const TMeasureData& source)
{
    const TColor color = &source == &m_ref ? m_settings.PenColorRefGraph : m_settings.PenColorGraph;
    m_spectrum.drawSpectrum(m_spectrumBitmap, source, color, m_settings, m_renderer,
                            kScreenPenWidth);
    copyGraph(*m_spectrumBox, m_spectrumBitmap);
}

void TGraph_FFT::DrawSpectrumWithRef()
{
    m_spectrum.drawSpectrumWithRef(m_spectrumBitmap, m_data, m_ref, m_settings, m_renderer,
                                   kScreenPenWidth, kScreenPenWidth);
    copyGraph(*m_spectrumBox, m_spectrumBitmap);
}

void TGraph_FFT::DrawWave(const TMeasureData& source)
{
    const TColor color = &source == &m_ref ? m_settings.PenColorRefGraph : m_settings.PenColorGraph;
    m_wave.drawWave(m_waveBitmap, source, color, m_settings, m_renderer);
    copyGraph(*m_waveBox, m_waveBitmap);
}

void TGraph_FFT::DrawWaveWithRef()
{
    m_wave.drawWaveWithRef(m_waveBitmap, m_data, m_ref, m_settings, m_renderer, kScreenPenWidth);
    copyGraph(*m_waveBox, m_waveBitmap);
}

void TGraph_FFT::placeMarker()
{
    // A marker is set only for bins 1 up to the measurement's bin count that map inside the
    // bitmap; anything else sets -1.
    const int32_t bin = m_cursor.cursorBin();
    const SpectrumMapping mapping(SpectrumAxesOf(m_settings), m_spectrumBitmap.width(),
                                  m_spectrumBitmap.height());
    int x = -1;
    if (bin >= 1 && bin < SpectrumBinCount(m_data) && mapping.axes().frequencyAxisValid()) {
        const int32_t column = mapping.xOf(BinFrequency(bin, m_data.deltaF));
        // The bitmap sits inside the box's one-pixel frame.
        if (column >= 0 && column < m_spectrumBitmap.width())
            x = column + 1;
    }
    m_spectrumBox->setMarker(x);
}

// The level is taken against the 0-dB amplitude of the last drawn measurement, so the readout
// stays on the scale the curve was drawn with.
bool TGraph_FFT::fillReadout(const TMeasureData& data, int32_t bin, float amplitude,
                             TPeakReadout& readout)
{
    placeMarker();
    const DecibelConversion toDecibels(m_settings, m_spectrum.zeroDbAmplitude());
    readout = FormatPeakReadout(amplitude, toDecibels.readoutLevel(amplitude), bin, data.deltaF);
    return true;
}

bool TGraph_FFT::ShowLargestPeak(const TMeasureData& data, TPeakReadout& readout)
{
    const SpectrumPeak peak = m_cursor.showLargest(data.spectrum, SpectrumBinCount(data));
    return fillReadout(data, peak.bin, peak.amplitude, readout);
}

// When the cursor cannot move the readout is left unchanged and false is returned.
bool TGraph_FFT::StepPeakForward(const TMeasureData& data, TPeakReadout& readout)
{
    if (!m_cursor.stepForward(SpectrumBinCount(data)))
        return false;
    const int32_t bin = m_cursor.cursorBin();
    return fillReadout(data, bin, data.spectrum[bin], readout);
}

bool TGraph_FFT::StepPeakBack(const TMeasureData& data, TPeakReadout& readout)
{
    if (!m_cursor.stepBack(SpectrumBinCount(data)))
        return false;
    const int32_t bin = m_cursor.cursorBin();
    return fillReadout(data, bin, data.spectrum[bin], readout);
}

bool TGraph_FFT::StepPeakLines(const TMeasureData& data, int32_t lines, TPeakReadout& readout)
{
    if (!m_cursor.stepBy(lines, SpectrumBinCount(data)))
        return false;
    const int32_t bin = m_cursor.cursorBin();
    return fillReadout(data, bin, data.spectrum[bin], readout);
}

bool TGraph_FFT::StepToNextPeak(const TMeasureData& data, int direction, TPeakReadout& readout)
{
    if (!m_cursor.stepToPeak(data.spectrum, SpectrumBinCount(data), direction))
        return false;
    const int32_t bin = m_cursor.cursorBin();
    return fillReadout(data, bin, data.spectrum[bin], readout);
}

// The bin is read back from the cursor after the move, so the readout shows the cursor's bin
// rather than the requested one.
bool TGraph_FFT::ShowBinReadout(int32_t bin, TPeakReadout& readout)
{
    if (!m_cursor.moveTo(bin, SpectrumBinCount(m_data)))
        return false;
    const int32_t shown = m_cursor.cursorBin();
    return fillReadout(m_data, shown, m_data.spectrum[shown], readout);
}

int32_t TGraph_FFT::BinAtX(int32_t boxWidth, int32_t x) const
{
    return korvex::BinAtX(m_settings, boxWidth, x, m_data.deltaF);
}

// This also replaces the waveform's code range with the measurement's own, dropping a range
// UpdateScales combined with the reference, until the next UpdateScales.
int32_t TGraph_FFT::MaxCode()
{
    m_wave.setCodeRange(CodeRangeOf(m_data));
    return m_wave.codeRange().max;
}

int32_t TGraph_FFT::MinCode()
{
    m_wave.setCodeRange(CodeRangeOf(m_data));
    return m_wave.codeRange().min;
}

// Forwards to the namespace function of the same name; the graph's state plays no part.
float TGraph_FFT::CodeToMicrovolts(int32_t code)
{
    return korvex::CodeToMicrovolts(code);
}

float TGraph_FFT::CodeSpanToMicrovolts(int64_t span)
{
    return korvex::CodeSpanToMicrovolts(span);
}

} // namespace korvex
