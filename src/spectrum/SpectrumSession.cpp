// SPDX-License-Identifier: GPL-3.0-or-later
#include "spectrum/SpectrumSession.h"

#include "spectrum/SpectrumMarkers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace korvex {

SpectrumSession::SpectrumSession() = default;

// Only the main averager's verdict counts. On rejection it returns before the reference averager
// or the spectrum is touched. Once the settings are accepted, both averagers take them and the
// stored sources are read again.
bool SpectrumSession::setSettings(const WelchSettings& settings, std::string& error)
{
    if (!m_averager.setSettings(settings, error))
        return false;
    // The reference gets the same settings so that its lines match the main spectrum; takeResult
    // hides a reference whose lines differ. Its error is not reported.
    m_referenceAverager.setSettings(settings, error);
    analyse();
    return true;
}

void SpectrumSession::setUnit(SpectrumUnit unit)
{
    m_unit = unit;
    // A unit only rescales the stored power, so the values are recomputed without analysing again.
    SpectrumValues(m_spectrum, m_unit, m_values);
    SpectrumValues(m_reference, m_unit, m_referenceValues);
}

void SpectrumSession::setSource(std::unique_ptr<SampleSource> source, const std::string& name)
{
    m_source = std::move(source);
    // A stored source ends any live stream.
    m_live = false;
    m_name = name;
    analyse();
}

void SpectrumSession::setReference(std::unique_ptr<SampleSource> reference)
{
    m_referenceSource = std::move(reference);
    analyse();
}

// Reads the stored source and the reference through the averagers with the present settings;
// a live stream goes on from its next block.
void SpectrumSession::analyse()
{
    m_problem.clear();
    // The reference spectrum is cleared first, so a removed or failing reference leaves nothing
    // behind.
    m_reference = AveragedSpectrum{};
    if (m_referenceSource) {
        std::string ignored;
        // Errors in reading the reference are dropped; such a reference shows whatever the
        // averager gathered.
        m_referenceSource->deliver(m_referenceAverager, ignored);
        m_referenceAverager.result(m_reference);
    }
    if (m_source) {
        std::string error;
        if (!m_source->deliver(m_averager, error))
            m_problem = error;
    } else if (!m_live) {
        // With no stored source and no live stream, the averager is begun on a default-constructed
        // format. A live stream is left alone, so its running average goes on after a settings
        // change.
        m_averager.begin(SampleStreamFormat{});
    }
    takeResult();
    // A source that read without error but filled no segment still gets a reason. For example,
    // 10000 samples against a segment length of 16384 gives this message.
    if (m_source && m_problem.empty() && m_spectrum.empty()) {
        m_problem = "the data holds " + std::to_string(m_averager.samplesReceived()) +
                    " usable samples, fewer than one segment of " +
                    std::to_string(settings().segmentLength);
    }
}

SampleConsumer& SpectrumSession::liveConsumer()
{
    return m_averager;
}

void SpectrumSession::beginLive(const std::string& name)
{
    // The stored source is dropped, so that a later analyse() does not read it over the live
    // average.
    m_source.reset();
    m_live = true;
    m_name = name;
    m_problem.clear();
}

void SpectrumSession::refresh()
{
    takeResult();
}

void SpectrumSession::resetAverages()
{
    // For a stored source, a reset alone would leave no spectrum, so the source is read again. A
    // live stream's average builds anew from the next blocks.
    m_averager.reset();
    if (m_source)
        analyse();
    else
        takeResult();
}

void SpectrumSession::takeResult()
{
    m_averager.result(m_spectrum);
    SpectrumValues(m_spectrum, m_unit, m_values);
    SpectrumValues(m_reference, m_unit, m_referenceValues);
    // A reference of another rate or length has other lines: it is not drawn.
    if (m_reference.lineCount() != m_spectrum.lineCount() ||
        m_reference.sampleRateHz != m_spectrum.sampleRateHz)
        m_referenceValues.clear();
    // Markers are checked after every new result, because a shorter segment gives fewer lines.
    keepMarkersInRange();
}

void SpectrumSession::keepMarkersInRange()
{
    for (int32_t& line : m_markers) {
        // A marker past the last line moves to the last line, or becomes unset (-1) when there is
        // no spectrum. Markers within range and unset ones stay as they are.
        if (line >= m_spectrum.lineCount())
            line = m_spectrum.empty() ? -1 : m_spectrum.lineCount() - 1;
    }
}

void SpectrumSession::setActiveMarker(int32_t marker)
{
    // The clamp keeps the index at 0 or 1, so a stray value cannot index past m_markers.
    m_active = std::clamp(marker, 0, kMarkers - 1);
}

void SpectrumSession::placeMarkerAt(double frequencyHz)
{
    if (!m_spectrum.empty())
        m_markers[static_cast<size_t>(m_active)] = NearestLine(m_spectrum, frequencyHz);
}

void SpectrumSession::stepMarker(int32_t lines)
{
    if (m_spectrum.empty())
        return;
    int32_t& line = m_markers[static_cast<size_t>(m_active)];
    if (line < 0)
        line = 0;
    line = std::clamp(line + lines, 0, m_spectrum.lineCount() - 1);
}

bool SpectrumSession::markerToNextPeak(int32_t direction)
{
    if (m_spectrum.empty())
        return false;
    int32_t& line = m_markers[static_cast<size_t>(m_active)];
    // An unset marker searches from just outside the spectrum. Going up it starts at 0, and
    // NextPeak begins at from + direction, so DC is skipped. Going down it starts at lineCount, so
    // the last line is tested.
    const int32_t from = line < 0 ? (direction > 0 ? 0 : m_spectrum.lineCount()) : line;
    const int32_t peak =
        NextPeak(m_spectrum.power, from, direction, MainLobeHalfWidth(settings().window));
    if (peak < 0)
        return false;
    line = peak;
    return true;
}

void SpectrumSession::markerToHighestPeak()
{
    if (!m_spectrum.empty())
        m_markers[static_cast<size_t>(m_active)] =
            HighestLine(m_spectrum.power, 1, m_spectrum.lineCount() - 1);
}

std::vector<int32_t> SpectrumSession::harmonicLines() const
{
    std::vector<int32_t> lines;
    const int32_t fundamental = m_markers[0];
    // A fundamental at DC or unset has no harmonics.
    if (m_spectrum.empty() || fundamental <= 0)
        return lines;
    const double frequency = m_spectrum.frequency(fundamental);
    // For example, at fs 48000 Hz a fundamental of 7000 Hz has harmonic 4 at 28000 Hz. This folds
    // to 20000 Hz, the nearest line to which is returned.
    for (int32_t h = kFirstHarmonic; h <= kLastHarmonic; ++h)
        lines.push_back(
            NearestLine(m_spectrum, FoldedFrequency(frequency, h, m_spectrum.sampleRateHz)));
    return lines;
}

double SpectrumSession::toneRmsAt(int32_t line) const
{
    return ToneRms(m_spectrum, line, MainLobeHalfWidth(settings().window));
}

std::string SpectrumSession::markerText(int32_t marker) const
{
    const int32_t line = markerLine(marker);
    // An unset marker reads "1: -" or "2: -".
    if (line < 0 || m_spectrum.empty())
        return std::to_string(marker + 1) + ": -";
    return std::to_string(marker + 1) + ": " +
           FormatFrequency(m_spectrum.frequency(line), m_spectrum.lineWidthHz) + "  " +
           FormatSpectrumValue(m_values[static_cast<size_t>(line)], m_unit);
}

std::string SpectrumSession::differenceText() const
{
    const int32_t first = m_markers[0];
    const int32_t second = m_markers[1];
    if (first < 0 || second < 0 || m_spectrum.empty())
        return "\u0394: -";
    const double deltaHz = m_spectrum.frequency(second) - m_spectrum.frequency(first);
    // The ratio of the two lines in dB, whatever the unit shows.
    const double a = m_values[static_cast<size_t>(first)];
    const double b = m_values[static_cast<size_t>(second)];
    // In dB units the values are already logarithms, so their difference is the ratio. In linear
    // units 20·log10 gives the same figure; for example a = 1, b = 0.5 gives -6.02 dB. A zero line
    // gives 0 dB rather than an infinity.
    const double deltaDb = IsDecibelUnit(m_unit)  ? b - a
                           : (a > 0.0 && b > 0.0) ? 20.0 * std::log10(b / a)
                                                  : 0.0;
    char text[64];
    std::snprintf(text, sizeof text, "  %+.2f dB", deltaDb);
    return "\u0394: " + FormatFrequency(deltaHz, m_spectrum.lineWidthHz) + text;
}

std::string FormatSpectrumValue(double value, SpectrumUnit unit)
{
    char text[48];
    // Decibels get two decimals. Linear values get four significant digits, and %g switches to
    // exponent form for small ones such as 1.234e-07.
    if (IsDecibelUnit(unit))
        std::snprintf(text, sizeof text, "%.2f ", value);
    else
        std::snprintf(text, sizeof text, "%.4g ", value);
    return text + SpectrumUnitSymbol(unit);
}

// Worked values: a line width of 2.93 Hz gives floor(log10) = 0, so 2 decimals; 0.366 Hz gives -1,
// so 3 decimals; 100 Hz gives 2, so 0 decimals. The result is clamped to 0..9, and a zero width
// gives 0 decimals.
std::string FormatFrequency(double hz, double lineWidthHz)
{
    // Three significant digits of the line width: neighbouring lines read apart.
    const int decimals =
        lineWidthHz > 0.0
            ? std::clamp(2 - static_cast<int>(std::floor(std::log10(lineWidthHz))), 0, 9)
            : 0;
    char text[48];
    std::snprintf(text, sizeof text, "%.*f Hz", decimals, hz);
    return text;
}

} // namespace korvex
