// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/SampleStream.h"
#include "spectrum/AveragedSpectrum.h"
#include "spectrum/SpectrumUnits.h"
#include "spectrum/WelchAverager.h"
#include "spectrum/WelchSettings.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvex {

// What the spectrum window shows, without the widgets: the averaged spectrum of a stored
// source (re-read when the settings change) or of a live stream, the reference for comparison,
// the unit, and two markers with their readouts and the harmonics of the first.
class SpectrumSession
{
public:
    static constexpr int32_t kMarkers = 2;
    static constexpr int32_t kFirstHarmonic = 2;
    static constexpr int32_t kLastHarmonic = 9;

    SpectrumSession();

    // New settings re-analyse the stored source; false with the reason for unusable ones.
    bool setSettings(const WelchSettings& settings, std::string& error);
    const WelchSettings& settings() const { return m_averager.settings(); }
    void setUnit(SpectrumUnit unit);
    SpectrumUnit unit() const { return m_unit; }

    // Analyses a stored source now (and again on new settings); nullptr shows nothing.
    void setSource(std::unique_ptr<SampleSource> source, const std::string& name);
    // The reference drawn for comparison, analysed with the same settings; nullptr for none.
    void setReference(std::unique_ptr<SampleSource> reference);

    // A live stream: the consumer the stream's blocks go to. Between blocks, refresh() takes
    // the present average for display.
    SampleConsumer& liveConsumer();
    void beginLive(const std::string& name);
    void refresh();
    // Starts the averages again (for a live stream: from the next segment).
    void resetAverages();

    const std::string& name() const { return m_name; }
    // Why there is no spectrum ("fewer samples than one segment", a damaged file), or empty.
    const std::string& problem() const { return m_problem; }
    const AveragedSpectrum& spectrum() const { return m_spectrum; }
    const std::vector<double>& values() const { return m_values; }
    bool hasReference() const { return !m_referenceValues.empty(); }
    const std::vector<double>& referenceValues() const { return m_referenceValues; }
    const AveragedSpectrum& referenceSpectrum() const { return m_reference; }
    int64_t nonFiniteSamples() const { return m_averager.nonFiniteSamples(); }

    // Markers hold a line each, -1 while unset. The active one is moved by the commands.
    int32_t activeMarker() const { return m_active; }
    void setActiveMarker(int32_t marker);
    int32_t markerLine(int32_t marker) const { return m_markers[static_cast<size_t>(marker)]; }
    void placeMarkerAt(double frequencyHz);
    void stepMarker(int32_t lines);
    // Moves the active marker to the next peak left (-1) or right (+1); false when none.
    bool markerToNextPeak(int32_t direction);
    void markerToHighestPeak();

    // Harmonics 2..9 of the first marker's line, folded below Nyquist: line per harmonic.
    std::vector<int32_t> harmonicLines() const;
    // RMS of the tone at a line from its main lobe (Vrms), for the harmonic readouts.
    double toneRmsAt(int32_t line) const;

    // Readout texts: "1: 1000 Hz  -20.00 dBV", and the difference "Δ: 1000 Hz  -6.02 dB".
    std::string markerText(int32_t marker) const;
    std::string differenceText() const;

private:
    void analyse();
    void takeResult();
    void keepMarkersInRange();

    WelchAverager m_averager;
    WelchAverager m_referenceAverager;
    bool m_live = false;
    SpectrumUnit m_unit = SpectrumUnit::VoltsPerRootHz;
    std::unique_ptr<SampleSource> m_source;
    std::unique_ptr<SampleSource> m_referenceSource;
    std::string m_name;
    std::string m_problem;
    AveragedSpectrum m_spectrum;
    std::vector<double> m_values;
    AveragedSpectrum m_reference;
    std::vector<double> m_referenceValues;
    std::array<int32_t, kMarkers> m_markers{{-1, -1}};
    int32_t m_active = 0;
};

// A value as the unit shows it, with the unit: "-120.35 dBV/√Hz", "1.234e-07 V/√Hz".
std::string FormatSpectrumValue(double value, SpectrumUnit unit);
// A frequency in Hz with the digits the line width calls for.
std::string FormatFrequency(double hz, double lineWidthHz);

} // namespace korvex
