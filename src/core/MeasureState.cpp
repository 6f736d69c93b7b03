// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/MeasureState.h"

namespace korvex {

TMeasureState::TMeasureState() : m_buffers(std::make_unique<SampleBuffers>())
{
    data.codes = m_buffers->dataCodes;
    data.volts = m_buffers->dataVolts;
    data.spectrum = m_buffers->dataSpectrum;
    ref.codes = m_buffers->refCodes;
    ref.volts = m_buffers->refVolts;
    ref.spectrum = m_buffers->refSpectrum;
}

AnalysisScratch TMeasureState::scratch() const
{
    return {m_buffers->dcCut, m_buffers->transform, m_buffers->indexWork, m_buffers->tableArea};
}

LoadScratch TMeasureState::loadScratch() const
{
    return {m_buffers->loadCodes, m_buffers->loadVolts};
}

} // namespace korvex
