// SPDX-License-Identifier: GPL-3.0-or-later
#include "noise_window/NoisePlots.h"

#include "noise/HistogramBars.h"

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

namespace korvex {
namespace {

// These are shared by all three plots: the data is drawn in blue and the reference curves in red.
const QColor kDataColour(0x1f, 0x5f, 0xbf);
const QColor kReferenceColour(0xd0, 0x40, 0x20);

// Each Draw function calls this first, so redrawing removes earlier graphs, bars and any earlier
// message text instead of stacking them.
void ClearPlot(QCustomPlot& plot)
{
    plot.clearPlottables();
    plot.clearItems();
    plot.legend->setVisible(false);
}

// The text item belongs to the plot and sits at the centre of the axis rectangle. The plot is
// replotted here because every caller returns right after this.
void ShowEmpty(QCustomPlot& plot, const QString& why)
{
    auto* text = new QCPItemText(&plot);
    text->position->setType(QCPItemPosition::ptAxisRectRatio);
    text->position->setCoords(0.5, 0.5);
    text->setText(why);
    plot.replot();
}

} // namespace

void DrawHistogram(QCustomPlot& plot, const CodeHistogram& histogram, const NoiseFigures& figures)
{
    ClearPlot(plot);
    plot.xAxis->setLabel(QStringLiteral("コード (平均からの差)"));
    plot.yAxis->setLabel(QStringLiteral("度数"));
    // No codes at all means nothing was consumed, and the plot shows only the dash.
    const std::vector<CodeCount> counts = histogram.counts();
    if (counts.empty()) {
        ShowEmpty(plot, QStringLiteral("－"));
        return;
    }
    // Two pixels at least per bar.
    const HistogramBars grouped = GroupCodes(counts, std::max(16, plot.axisRect()->width() / 2));
    // Without a code mean, for a clipped input, the first code that occurred becomes the
    // reference. The x axis shows the code minus the rounded mean, so the bars sit around zero.
    const double mean = figures.codeMean.value_or(counts.front().code);
    const double origin = std::round(mean);
    // A bar covering 4 codes from code 100 is centred on 101.5. Its width of codesPerBar makes
    // neighbouring bars touch.
    const double halfBar = (grouped.codesPerBar - 1) / 2.0;
    QVector<double> centres;
    QVector<double> values;
    double highest = 0.0;
    for (const HistogramBar& bar : grouped.bars) {
        centres.push_back(bar.firstCode + halfBar - origin);
        values.push_back(static_cast<double>(bar.count));
        highest = std::max(highest, static_cast<double>(bar.count));
    }
    auto* bars = new QCPBars(plot.xAxis, plot.yAxis);
    bars->setName(grouped.codesPerBar == 1
                      ? QStringLiteral("度数")
                      : QStringLiteral("度数 (%1 コードごと)").arg(grouped.codesPerBar));
    bars->setWidth(grouped.codesPerBar);
    bars->setPen(Qt::NoPen);
    bars->setBrush(kDataColour);
    bars->setData(centres, values, true);

    // The Gaussian curve is drawn only for a positive RMS. Its 401 points run from one bar width
    // before the first centre to one after the last.
    if (figures.codeNoiseRms && *figures.codeNoiseRms > 0.0) {
        const double rms = *figures.codeNoiseRms;
        QVector<double> x;
        QVector<double> y;
        const double from = centres.front() - grouped.codesPerBar;
        const double to = centres.back() + grouped.codesPerBar;
        constexpr int kPoints = 400;
        for (int i = 0; i <= kPoints; ++i) {
            const double at = from + (to - from) * i / kPoints;
            x.push_back(at);
            // Adding origin back turns the plotted offset into an absolute code for
            // GaussianBarCount.
            y.push_back(
                GaussianBarCount(at + origin, mean, rms, grouped.codesPerBar, figures.sampleCount));
        }
        auto* gauss = plot.addGraph();
        gauss->setName(QStringLiteral("ガウス分布 (同じ平均と実効値)"));
        gauss->setPen(QPen(kReferenceColour, 2));
        gauss->setData(x, y, true);
        plot.legend->setVisible(true);
    }
    plot.rescaleAxes();
    // The y range is set to zero through 10 % above the tallest bar, replacing what rescaleAxes
    // chose.
    plot.yAxis->setRangeLower(0.0);
    plot.yAxis->setRangeUpper(highest * 1.1);
    plot.replot();
}

void DrawAllan(QCustomPlot& plot, const NoiseFigures& figures)
{
    ClearPlot(plot);
    // Both axes are logarithmic, with tick labels as powers of ten.
    for (QCPAxis* axis : {plot.xAxis, plot.yAxis}) {
        axis->setScaleType(QCPAxis::stLogarithmic);
        axis->setTicker(QSharedPointer<QCPAxisTickerLog>(new QCPAxisTickerLog));
        axis->setNumberFormat(QStringLiteral("eb"));
        axis->setNumberPrecision(0);
    }
    plot.xAxis->setLabel(QStringLiteral("τ [s]"));
    plot.yAxis->setLabel(QStringLiteral("アラン偏差 [V]"));
    QVector<double> tau;
    QVector<double> deviation;
    for (const AllanPoint& p : figures.allan) {
        // Non-positive deviations are dropped because a log axis cannot show them.
        if (p.deviationV > 0.0) {
            tau.push_back(p.tauSeconds);
            deviation.push_back(p.deviationV);
        }
    }
    if (tau.isEmpty()) {
        ShowEmpty(plot, QStringLiteral("－"));
        return;
    }
    auto* measured = plot.addGraph();
    measured->setName(QStringLiteral("アラン偏差"));
    measured->setPen(QPen(kDataColour, 2));
    measured->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, 6));
    measured->setData(tau, deviation, true);

    // White noise falls as 1/√τ from the first point.
    QVector<double> slope;
    // The reference line is deviation0 · √(τ0 / τ). For example, 1 µV at τ = 0.01 s gives 0.1 µV
    // at τ = 1 s.
    for (double t : tau)
        slope.push_back(deviation.front() * std::sqrt(tau.front() / t));
    auto* white = plot.addGraph();
    white->setName(QStringLiteral("白色ノイズの傾き (τ^-1/2)"));
    white->setPen(QPen(kReferenceColour, 1, Qt::DashLine));
    white->setData(tau, slope, true);
    plot.legend->setVisible(true);
    plot.rescaleAxes();
    // Widening x by 1.2 and y by 1.5 about their centres keeps the end markers off the frame.
    plot.xAxis->scaleRange(1.2, plot.xAxis->range().center());
    plot.yAxis->scaleRange(1.5, plot.yAxis->range().center());
    plot.replot();
}

void DrawTrend(QCustomPlot& plot, const NoiseFigures& figures)
{
    ClearPlot(plot);
    plot.xAxis->setLabel(QStringLiteral("時間 [s]"));
    plot.yAxis->setLabel(QStringLiteral("平均 [V]"));
    // The noise RMS gets the right axis because its scale differs from that of the mean voltage.
    plot.yAxis2->setLabel(QStringLiteral("ノイズ実効値 [V]"));
    plot.yAxis2->setVisible(true);
    if (figures.trend.empty()) {
        ShowEmpty(plot, QStringLiteral("－"));
        return;
    }
    QVector<double> t;
    QVector<double> mean;
    QVector<double> rms;
    for (const TrendPoint& p : figures.trend) {
        t.push_back(p.startSeconds);
        mean.push_back(p.meanV);
        rms.push_back(p.rmsV);
    }
    auto* means = plot.addGraph(plot.xAxis, plot.yAxis);
    means->setName(QStringLiteral("平均"));
    means->setPen(QPen(kDataColour, 2));
    means->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, 4));
    means->setData(t, mean, true);
    auto* noise = plot.addGraph(plot.xAxis, plot.yAxis2);
    noise->setName(QStringLiteral("ノイズ実効値"));
    noise->setPen(QPen(kReferenceColour, 1));
    noise->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, 4));
    noise->setData(t, rms, true);
    plot.legend->setVisible(true);
    plot.rescaleAxes();
    // A single block has no extent of its own: give each axis some room about it.
    for (QCPAxis* axis : {plot.xAxis, plot.yAxis, plot.yAxis2}) {
        // A zero-size range, from one block or a constant value, is widened by 0.1 % of its
        // centre, or by 1 when the centre is 0. A centre of 2.5 V becomes 2.4975 to 2.5025 V.
        if (axis->range().size() <= 0.0) {
            const double centre = axis->range().center();
            const double room = centre != 0.0 ? std::fabs(centre) * 1e-3 : 1.0;
            axis->setRange(centre - room, centre + room);
        }
    }
    plot.replot();
}

} // namespace korvex
