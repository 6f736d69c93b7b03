// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/OffscreenGraphs.h"

#include "core/MeasureState.h"
#include "graphs/PaintBox.h"

#include <QLabel>

namespace korvex {

OffscreenGraphs::OffscreenGraphs(const TMeasureState& state, CurveRenderer renderer)
{
    auto* spectrumBox = new PaintBox(&m_client);
    auto* waveBox = new PaintBox(&m_client);
    TGraph_FFT::LabelList labels;
    for (QLabel*& label : labels)
        label = new QLabel(&m_client);
    // No layout is ever asked for: the report sizes its own bitmap from the printer.
    m_graph = std::make_unique<TGraph_FFT>(spectrumBox, waveBox, labels, state.ref, state.data,
                                           state.adSettings, state.settings, nullptr,
                                           std::move(renderer));
}

OffscreenGraphs::~OffscreenGraphs() = default;

} // namespace korvex
