// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/SampleStream.h"
#include "metrics/RealFftPlan.h"
#include "spectrum/AveragedSpectrum.h"
#include "spectrum/SpectrumAverage.h"
#include "spectrum/WelchSettings.h"

#include <string>
#include <vector>

namespace korvex {

// Welch's method over a sample stream: the samples are cut into overlapping segments, each
// segment has its mean removed, is windowed and transformed, and the power spectra are
// combined as the averaging asks. Segments run on across blocks, so a data set, a file and a
// running recording give the same result for the same samples; a gap in the stream
// (samples lost between runs) drops the unfinished segment and carries on, as does a sample
// that is not a number. Memory is one segment, one spectrum and the averaging's own.
class WelchAverager final : public SampleConsumer
{
public:
    WelchAverager();

    // New settings drop what was averaged. False, with the reason and nothing changed, for
    // settings that cannot be used.
    bool setSettings(const WelchSettings& settings, std::string& error);
    const WelchSettings& settings() const { return m_settings; }

    void begin(const SampleStreamFormat& format) override;
    void consume(const SampleBlock& block) override;

    // Forgets the averages (the samples of an unfinished segment stay).
    void reset();

    int64_t averageCount() const { return m_average.count(); }
    bool hasSpectrum() const { return m_average.taken() > 0; }
    // Samples received since begin(), and how many of them were not numbers.
    int64_t samplesReceived() const { return m_samplesReceived; }
    int64_t nonFiniteSamples() const { return m_nonFinite; }
    const SampleStreamFormat& format() const { return m_format; }
    const WindowFactors& windowFactors() const { return m_factors; }

    // The present result; its power is empty until the first segment is complete.
    void result(AveragedSpectrum& spectrum) const;

private:
    void prepare();
    void completeSegment();
    void transformSegment(double mean);

    WelchSettings m_settings;
    SampleStreamFormat m_format;
    // Estimated, not measured, plans: measuring costs seconds for the longest segments and,
    // measured side by side, gains little for powers of two; an estimated plan rounds alike in
    // every run, so korvex-cli and the window agree to the last digit.
    RealFftPlan m_plan{FftPlanning::Estimated};
    std::vector<double> m_window;
    WindowFactors m_factors;
    SpectralWindow m_windowMade = SpectralWindow::Rectangle;
    SpectrumAverage m_average;
    std::vector<double> m_segment; // samples of the segment being filled
    int32_t m_filled = 0;
    std::vector<double> m_power; // one segment's |X[k]|²
    int64_t m_samplesReceived = 0;
    int64_t m_nonFinite = 0;
};

} // namespace korvex
