// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/CurveRenderer.h"
#include "graphs/TGraph_FFT.h"

#include <QWidget>

#include <memory>

namespace korvex {

class TMeasureState;

// The main window's graph drawer without the window: its two graph boxes and 44 axis labels
// on a widget that is never shown, in the application's font, so a report can be printed
// from a measurement state with no window on screen (korvex-cli prints through it).
class OffscreenGraphs
{
public:
    explicit OffscreenGraphs(const TMeasureState& state, CurveRenderer renderer = CurveRenderer());
    ~OffscreenGraphs();
    OffscreenGraphs(const OffscreenGraphs&) = delete;
    OffscreenGraphs& operator=(const OffscreenGraphs&) = delete;

    TGraph_FFT& graph() { return *m_graph; }

private:
    QWidget m_client;
    std::unique_ptr<TGraph_FFT> m_graph;
};

} // namespace korvex
