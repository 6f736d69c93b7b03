// SPDX-License-Identifier: GPL-3.0-or-later
#include "spectrum/SpectrumMarkers.h"
#include "spectrum/TFormSpectrum.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

namespace korvex {
namespace {

const QColor kSpectrumColor(0, 90, 200);
const QColor kReferenceColor(150, 150, 150);
const QColor kMarkerColors[] = {QColor(210, 0, 0), QColor(0, 140, 0)};
const QColor kHarmonicColor(200, 110, 0);

// A click that moves less than this many pixels places a marker; more is a drag (pan).
constexpr int kClickSlopPixels = 3;

QString qt(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

// Graph 0 is the spectrum and graph 1 the reference, and the drawing methods refer to them by
// these indices. The marker tracers and their number labels are created once, hidden, in marker
// order. Harmonic tracers are created one per harmonic number, and drawMarkers only shows or hides
// them.
void TFormSpectrum::setUpPlot()
{
    Plot->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    Plot->setNoAntialiasingOnDrag(true);
    Plot->addGraph();
    Plot->addGraph();
    Plot->graph(0)->setPen(QPen(kSpectrumColor));
    Plot->graph(1)->setPen(QPen(kReferenceColor));
    Plot->graph(0)->setName(QStringLiteral("スペクトル"));
    Plot->graph(1)->setName(QStringLiteral("参照データ"));
    // The spectrum is drawn over the reference.
    Plot->graph(1)->setLayer(QStringLiteral("grid"));
    Plot->xAxis->setLabel(QStringLiteral("周波数 [Hz]"));
    for (size_t marker = 0; marker < SpectrumSession::kMarkers; ++marker) {
        auto* tracer = new QCPItemTracer(Plot);
        tracer->setStyle(QCPItemTracer::tsCrosshair);
        tracer->setPen(QPen(kMarkerColors[marker], 1.0, Qt::DashLine));
        tracer->setVisible(false);
        auto* text = new QCPItemText(Plot);
        // Each marker's number label is anchored to its tracer, so it moves with the marker.
        text->position->setParentAnchor(tracer->position);
        text->position->setCoords(4, -4);
        text->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
        text->setColor(kMarkerColors[marker]);
        text->setText(QString::number(marker + 1));
        text->setVisible(false);
        m_markerTracers.push_back(tracer);
        m_markerTexts.push_back(text);
    }
    for (int32_t h = SpectrumSession::kFirstHarmonic; h <= SpectrumSession::kLastHarmonic; ++h) {
        auto* tracer = new QCPItemTracer(Plot);
        tracer->setStyle(QCPItemTracer::tsCircle);
        tracer->setSize(8);
        tracer->setPen(QPen(kHarmonicColor));
        tracer->setVisible(false);
        m_harmonicTracers.push_back(tracer);
    }
    // Routing the plot's events through eventFilter gives the window its keys and clicks.
    // StrongFocus lets the plot keep keyboard focus, so the arrow keys reach it.
    Plot->installEventFilter(this);
    Plot->setFocusPolicy(Qt::StrongFocus);
}

// The steps run in a fixed order. The axis types are set first, then the curve data, then the
// tracers that follow graph 0's data, then the labels. A rescale comes last because it fits the
// ranges to that data. Marker moves pass false, so the user's zoom is kept. A queued replot merges
// several requests into one repaint.
void TFormSpectrum::redraw(bool rescale)
{
    applyAxisScales();
    drawCurves();
    drawMarkers();
    showReadouts();
    if (rescale)
        rescaleAxes();
    Plot->replot(QCustomPlot::rpQueuedReplot);
}

// Linear units read best on logarithmic axes; decibels are logarithmic already.
void TFormSpectrum::applyAxisScales()
{
    const bool logFrequency = LogFrequencyCheck->isChecked();
    const bool logValues = !IsDecibelUnit(m_session.unit());
    Plot->xAxis->setScaleType(logFrequency ? QCPAxis::stLogarithmic : QCPAxis::stLinear);
    Plot->xAxis->setTicker(logFrequency ? QSharedPointer<QCPAxisTicker>(new QCPAxisTickerLog)
                                        : QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
    Plot->yAxis->setScaleType(logValues ? QCPAxis::stLogarithmic : QCPAxis::stLinear);
    Plot->yAxis->setTicker(logValues ? QSharedPointer<QCPAxisTicker>(new QCPAxisTickerLog)
                                     : QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
    Plot->yAxis->setLabel(qt(SpectrumUnitSymbol(m_session.unit())));
}

void TFormSpectrum::drawCurves()
{
    const AveragedSpectrum& spectrum = m_session.spectrum();
    // A logarithmic axis has no place for DC, nor a logarithmic value axis for a zero.
    const int32_t first = LogFrequencyCheck->isChecked() ? 1 : 0;
    const bool logValues = !IsDecibelUnit(m_session.unit());
    auto fill = [&](QCPGraph* graph, const std::vector<double>& values) {
        QVector<QCPGraphData> points;
        points.reserve(static_cast<int>(values.size()));
        for (int32_t k = first; k < static_cast<int32_t>(values.size()); ++k) {
            const double value = values[static_cast<size_t>(k)];
            // Written as !(value > 0.0), the test drops zero, negative and NaN values alike, none
            // of which a logarithmic axis can place.
            if (logValues && !(value > 0.0))
                continue;
            points.append(QCPGraphData(spectrum.frequency(k), value));
        }
        // The points are passed as already sorted by key. This relies on frequency(k) rising with
        // k.
        graph->data()->set(points, true);
    };
    fill(Plot->graph(0), m_session.values());
    const bool reference = ReferenceCheck->isChecked() && m_session.hasReference();
    // Filling the reference graph with no values clears it when the box is unchecked or no
    // reference exists.
    fill(Plot->graph(1), reference ? m_session.referenceValues() : std::vector<double>{});
}

void TFormSpectrum::drawMarkers()
{
    const AveragedSpectrum& spectrum = m_session.spectrum();
    for (int32_t marker = 0; marker < SpectrumSession::kMarkers; ++marker) {
        const int32_t line = m_session.markerLine(marker);
        const bool shown = line >= 0 && !spectrum.empty();
        // A tracer without a line to follow is taken off the curve, where it would complain
        // of a curve without points.
        m_markerTracers[static_cast<size_t>(marker)]->setGraph(shown ? Plot->graph(0) : nullptr);
        m_markerTracers[static_cast<size_t>(marker)]->setVisible(shown);
        m_markerTexts[static_cast<size_t>(marker)]->setVisible(shown);
        if (shown)
            m_markerTracers[static_cast<size_t>(marker)]->setGraphKey(spectrum.frequency(line));
    }
    // When harmonics are turned off, the list is empty and every harmonic tracer is hidden. If
    // there are more tracers than lines, the extra ones are hidden too.
    const std::vector<int32_t> harmonics =
        HarmonicsCheck->isChecked() ? m_session.harmonicLines() : std::vector<int32_t>{};
    for (size_t h = 0; h < m_harmonicTracers.size(); ++h) {
        const bool shown = h < harmonics.size();
        m_harmonicTracers[h]->setGraph(shown ? Plot->graph(0) : nullptr);
        m_harmonicTracers[h]->setVisible(shown);
        if (shown)
            m_harmonicTracers[h]->setGraphKey(spectrum.frequency(harmonics[h]));
    }
}

void TFormSpectrum::showReadouts()
{
    const AveragedSpectrum& spectrum = m_session.spectrum();
    SourceLabel->setText(QStringLiteral("データ: ") + (m_session.name().empty()
                                                           ? QStringLiteral("なし")
                                                           : qt(m_session.name())));
    AveragesLabel->setText(QStringLiteral("平均回数: %1").arg(spectrum.averages));
    LineWidthLabel->setText(QStringLiteral("線幅: ") +
                            qt(FormatFrequency(spectrum.lineWidthHz, spectrum.lineWidthHz)));
    EnbwLabel->setText(QStringLiteral("ENBW: %1 (%2 線)")
                           .arg(qt(FormatFrequency(spectrum.enbwHz, spectrum.lineWidthHz)))
                           .arg(spectrum.window.enbwLines, 0, 'f', 4));
    QString problem = qt(m_session.problem());
    if (m_session.nonFiniteSamples() > 0)
        problem += QStringLiteral("\n数値でないサンプル %1 個を含むセグメントは除外")
                       .arg(m_session.nonFiniteSamples());
    // trimmed() removes the leading line break that the non-finite note leaves when there is no
    // other problem. The label is shown only when some text remains.
    ProblemLabel->setText(problem.trimmed());
    ProblemLabel->setVisible(!ProblemLabel->text().isEmpty());
    Marker1Label->setText(qt(m_session.markerText(0)));
    Marker2Label->setText(qt(m_session.markerText(1)));
    DeltaLabel->setText(qt(m_session.differenceText()));
    QStringList harmonicLines;
    // Harmonic readouts need the first marker on a line above 0, so DC never serves as the
    // fundamental.
    if (HarmonicsCheck->isChecked() && m_session.markerLine(0) > 0) {
        // Each harmonic's tone RMS from its main lobe, against the fundamental's.
        const double fundamental = m_session.toneRmsAt(m_session.markerLine(0));
        const std::vector<int32_t> lines = m_session.harmonicLines();
        for (size_t h = 0; h < lines.size(); ++h) {
            const double rms = m_session.toneRmsAt(lines[h]);
            // For example, a harmonic whose tone RMS is half the fundamental's reads 20·log10(0.5)
            // ≈ -6.02 dBc. If either RMS is not positive, the readout shows kDecibelFloor instead.
            const double dbc = fundamental > 0.0 && rms > 0.0 ? 20.0 * std::log10(rms / fundamental)
                                                              : kDecibelFloor;
            harmonicLines << QStringLiteral("H%1: %2  %3 dBc")
                                 .arg(h + SpectrumSession::kFirstHarmonic)
                                 .arg(qt(FormatFrequency(spectrum.frequency(lines[h]),
                                                         spectrum.lineWidthHz)))
                                 .arg(dbc, 0, 'f', 2);
        }
    }
    HarmonicsLabel->setText(harmonicLines.join(QLatin1Char('\n')));
}

// Both axes are first fitted to the data. The frequency axis is then set from 0, or from one line
// width when it is logarithmic, up to half the sample rate. For example, 48000 Hz with 4096-sample
// segments gives 11.72 Hz to 24000 Hz. Finally the value range is widened by 10 % about its
// centre.
void TFormSpectrum::rescaleAxes()
{
    Plot->rescaleAxes();
    const AveragedSpectrum& spectrum = m_session.spectrum();
    if (!spectrum.empty()) {
        const double low = LogFrequencyCheck->isChecked() ? spectrum.lineWidthHz : 0.0;
        Plot->xAxis->setRange(low, spectrum.sampleRateHz / 2.0);
    }
    Plot->yAxis->scaleRange(1.1, Plot->yAxis->range().center());
}

void TFormSpectrum::ResetZoomClick()
{
    rescaleAxes();
    Plot->replot();
}

void TFormSpectrum::placeMarkerAtPixel(double x)
{
    // pixelToCoord converts the click through the current axis, linear or logarithmic, into a
    // frequency. The session then chooses the marker line for that frequency.
    m_session.placeMarkerAt(Plot->xAxis->pixelToCoord(x));
    redraw(false);
}

// The return value tells eventFilter whether the key was used. A used key is consumed; other keys
// go on to the plot.
bool TFormSpectrum::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Arrows step the active marker line by line (held down, they repeat); with Shift they
    // go to the next peak. 1 and 2 choose the marker the keys move.
    const bool shift = modifiers & Qt::ShiftModifier;
    switch (key) {
    case Qt::Key_Left:
        if (shift)
            m_session.markerToNextPeak(-1);
        else
            m_session.stepMarker(-1);
        break;
    case Qt::Key_Right:
        if (shift)
            m_session.markerToNextPeak(+1);
        else
            m_session.stepMarker(+1);
        break;
    case Qt::Key_1:
        Marker1Radio->setChecked(true);
        break;
    case Qt::Key_2:
        Marker2Radio->setChecked(true);
        break;
    default:
        return false;
    }
    redraw(false);
    return true;
}

// A press records its position and takes focus for the plot. A left-button release within 3 pixels
// (Manhattan distance) of that press counts as a click and places a marker: a press at (100, 50)
// and release at (102, 51) is 3 apart and places one, while a release at (104, 50) counts as a
// drag. Mouse events always pass on to QCustomPlot so that panning still works.
bool TFormSpectrum::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Plot) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (handleKey(key->key(), key->modifiers()))
                return true;
        } else if (event->type() == QEvent::MouseButtonPress) {
            m_pressPosition = static_cast<QMouseEvent*>(event)->pos();
            Plot->setFocus();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton &&
                (mouse->pos() - m_pressPosition).manhattanLength() <= kClickSlopPixels)
                placeMarkerAtPixel(mouse->pos().x());
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace korvex
