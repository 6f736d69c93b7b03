// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/AnalysisSettings.h"
#include "report/ReportInput.h"
#include "report/ReportLayout.h"

class QPaintDevice;
class QPagedPaintDevice;
class QPainter;

namespace korvex {

class TGraph_FFT;

// The paper a report goes on: the device to paint on, its printable area in whole
// millimetres and its orientation. Its resolution is the device's.
struct ReportPage
{
    QPaintDevice* device = nullptr;
    int32_t printableWidthMm = 0;
    int32_t printableHeightMm = 0;
    bool landscape = false;
};

// A printer's or PDF writer's page as its page layout describes it.
ReportPage PageOf(QPagedPaintDevice& device);

// The printed report: one page with the spectrum (and the waveform above it when the window
// shows it) rendered at the printer's resolution by the graph drawer, their axis texts, and
// a block of fourteen lines on the measurement, its settings and the peak readout. Lives for
// one print command.
class TmyPrint
{
public:
    TmyPrint(TGraph_FFT& graph, const ReportPage& page, const AnalysisSettings& settings);

    // Prints the page; false when the page could not be begun or finished, or the graphs'
    // bitmap is too large for memory.
    bool PrintReport(const ReportInput& input);

private:
    PageMetrics metrics() const;
    void writeTextBlock(QPainter& canvas, const ReportLayout& layout,
                        const ReportInput& input) const;

    TGraph_FFT& m_graph;
    ReportPage m_page;
    const AnalysisSettings& m_settings;
};

} // namespace korvex
