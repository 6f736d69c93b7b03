// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/MeasureState.h"

#include <cstdlib>
#include <new>
#include <type_traits>

namespace korvex {

static_assert(std::is_trivial_v<SampleBuffers>, "the sample block is plain arrays");

// The block starts zeroed, as value-initialised storage would, but through calloc: its
// 10 MB come from the system as zero pages and are not written over at start, so a
// process that uses one data set never touches the other's pages.
TMeasureState::TMeasureState()
    : m_buffers(static_cast<SampleBuffers*>(std::calloc(1, sizeof(SampleBuffers))))
{
    if (!m_buffers)
        throw std::bad_alloc();
    data.codes = m_buffers->dataCodes;
    data.volts = m_buffers->dataVolts;
    data.spectrum = m_buffers->dataSpectrum;
    ref.codes = m_buffers->refCodes;
    ref.volts = m_buffers->refVolts;
    ref.spectrum = m_buffers->refSpectrum;
}

void TMeasureState::FreeBuffers::operator()(SampleBuffers* buffers) const
{
    std::free(buffers);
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
