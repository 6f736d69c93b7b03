// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ReportLayout.h"

#include <cmath>

namespace korvex {
namespace {

constexpr double kInchesPerMillimetre = 0.039370078740157482516;

constexpr int32_t kMarginMm = 5;              // left of the graph block, and above it in portrait
constexpr int32_t kLandscapeTopMm = 15;       // above the graph block in landscape
constexpr int32_t kPortraitAllowanceMm = 10;  // W = printable width less this
constexpr int32_t kLandscapeAllowanceMm = 20; // W = printable height less this
constexpr int32_t kAxisTextMm = 15;           // left of the graphs, for the axis texts
constexpr int32_t kTextGapMm = 15;            // between the graph block and the text block
constexpr int32_t kGraphGapMm = 10;           // under each graph, for its frequency or time texts

} // namespace

int32_t MillimetresToPixels(int32_t millimetres, int32_t dotsPerInch)
{
    return static_cast<int32_t>(
        std::lround(static_cast<double>(millimetres) * kInchesPerMillimetre * dotsPerInch));
}

ReportLayout LayOutReport(const PageMetrics& page, bool withWave)
{
    auto x = [&](int32_t mm) { return MillimetresToPixels(mm, page.dotsPerInchX); };
    auto y = [&](int32_t mm) { return MillimetresToPixels(mm, page.dotsPerInchY); };

    ReportLayout layout;
    layout.left = x(kMarginMm);
    if (page.landscape) {
        layout.top = y(kLandscapeTopMm);
        layout.blockWidth = x(page.printableHeightMm - kLandscapeAllowanceMm);
    } else {
        layout.top = y(kMarginMm);
        layout.blockWidth = x(page.printableWidthMm - kPortraitAllowanceMm);
    }
    layout.blockHeight = 3 * layout.blockWidth / 4;
    if (page.landscape)
        layout.text = QPoint(layout.left + layout.blockWidth + x(kTextGapMm), layout.top);
    else
        layout.text =
            QPoint(layout.left + x(kTextGapMm), layout.top + layout.blockHeight + y(kTextGapMm));

    layout.textRight = x(page.printableWidthMm - kMarginMm);

    layout.graphX = layout.left + x(kAxisTextMm);
    layout.graphWidth = layout.blockWidth - x(kAxisTextMm);
    const int32_t right = layout.graphX + layout.graphWidth;
    if (!withWave) {
        layout.graphHeight = layout.blockHeight - y(kGraphGapMm);
        layout.spectrum = {layout.graphX, layout.top, right, layout.top + layout.graphHeight};
        return layout;
    }
    layout.graphHeight = layout.blockHeight / 2 - y(kGraphGapMm);
    layout.wave = {layout.graphX, layout.top, right, layout.top + layout.graphHeight};
    const int32_t spectrumTop = layout.wave.bottom + y(kGraphGapMm);
    layout.spectrum = {layout.graphX, spectrumTop, right, spectrumTop + layout.graphHeight};
    return layout;
}

} // namespace korvex
