// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/SpectrumDecibels.h"

#include <cmath>

namespace korvex {
namespace {

} // namespace

DecibelConversion::DecibelConversion(const AnalysisSettings& settings, float zeroDbAmplitude)
    : m_absolute(settings.fAbsoGraph != 0),
      m_floor(static_cast<float>(ScaleDecibels(settings.index_dB_min))),
      m_threshold(static_cast<float>(std::pow(10.0, static_cast<double>(m_floor) / 20.0))),
      m_zeroDbAmplitude(zeroDbAmplitude)
{
}

} // namespace korvex
