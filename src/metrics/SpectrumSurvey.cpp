// SPDX-License-Identifier: GPL-3.0-or-later
#include "metrics/SpectrumSurvey.h"

#include "metrics/BlackmanHarris7.h"

#include <algorithm>
#include <cmath>

namespace korvex {
namespace {

constexpr double kTwoPi = 6.283185307179586476925286766559;
constexpr int32_t kHalfLobe = kBlackmanHarris7HalfLobe;

// A line of the two-sided spectrum of n = 2·last samples seen on the lines 0 .. last: a real
// signal's spectrum repeats every n lines and mirrors about 0 and last.
int32_t FoldLine(int64_t line, int32_t last)
{
    const int64_t n = 2 * static_cast<int64_t>(last);
    int64_t folded = line % n;
    if (folded < 0)
        folded += n;
    return static_cast<int32_t>(folded > last ? n - folded : folded);
}

// Where the harmonic of a tone at `line` appears: its frequency aliased into the band, as the
// converter's sampling folds it.
double HarmonicLine(double line, int32_t harmonic, int32_t last)
{
    const double n = 2.0 * static_cast<double>(last);
    const double folded = std::fmod(line * harmonic, n);
    return folded > last ? n - folded : folded;
}

// Lines 0 and n/2 are half lines of the one-sided spectrum: each holds the noise of half a
// line width.
double LineWeight(int32_t line, int32_t last)
{
    return line == 0 || line == last ? 0.5 : 1.0;
}

} // namespace

bool SpectrumSurvey::claimLobe(int32_t centreLine, Owner owner)
{
    bool alone = centreLine - kHalfLobe >= 1 && centreLine + kHalfLobe <= m_last - 1;
    for (int32_t k = centreLine - kHalfLobe; k <= centreLine + kHalfLobe; ++k) {
        Owner& line = m_owners[static_cast<size_t>(FoldLine(k, m_last))];
        const bool claimable =
            line == Owner::Free || (owner == Owner::Spur && line == Owner::Harmonic);
        alone = alone && line == Owner::Free;
        if (claimable)
            line = owner;
    }
    return alone;
}

double SpectrumSurvey::sumOf(Owner owner, double& lineWeight) const
{
    double power = 0.0;
    lineWeight = 0.0;
    for (int32_t k = 0; k <= m_last; ++k) {
        if (m_owners[static_cast<size_t>(k)] == owner) {
            power += (*m_powers)[static_cast<size_t>(k)];
            lineWeight += LineWeight(k, m_last);
        }
    }
    return power;
}

// The power-weighted mean of the lobe's lines taken on the circle of the n lines: for a tone
// e^(iθj) under any window, sum P[k]·e^(2πi·k/n) over all lines equals N·e^(iθ) times the
// window's autocorrelation at lag 1, a positive number, so its angle is the tone's frequency
// exactly. Over the main lobe alone it is off only by what the sidelobes hold (-180 dB).
double SpectrumSurvey::circularCentre(int32_t peakLine, Owner owner) const
{
    const double n = 2.0 * static_cast<double>(m_last);
    double re = 0.0;
    double im = 0.0;
    for (int32_t k = peakLine - kHalfLobe; k <= peakLine + kHalfLobe; ++k) {
        if (m_owners[static_cast<size_t>(k)] != owner)
            continue;
        const double angle = kTwoPi * static_cast<double>(k - peakLine) / n;
        re += (*m_powers)[static_cast<size_t>(k)] * std::cos(angle);
        im += (*m_powers)[static_cast<size_t>(k)] * std::sin(angle);
    }
    return static_cast<double>(peakLine) + std::atan2(im, re) * n / kTwoPi;
}

int32_t SpectrumSurvey::largestLine(bool (*eligible)(Owner)) const
{
    int32_t best = -1;
    for (int32_t k = 1; k <= m_last; ++k) {
        if (eligible(m_owners[static_cast<size_t>(k)]) &&
            (best < 0 ||
             (*m_powers)[static_cast<size_t>(k)] > (*m_powers)[static_cast<size_t>(best)]))
            best = k;
    }
    return best;
}

double SpectrumSurvey::medianOutsideDcLobe() const
{
    const auto first = m_powers->begin() + kHalfLobe + 1;
    m_sorted.assign(first, m_powers->end());
    const auto middle = m_sorted.begin() + static_cast<std::ptrdiff_t>(m_sorted.size() / 2);
    std::nth_element(m_sorted.begin(), middle, m_sorted.end());
    return *middle;
}

SpectrumSurveyResult SpectrumSurvey::survey(const std::vector<double>& powers,
                                            double resolvablePerLine)
{
    m_powers = &powers;
    m_last = static_cast<int32_t>(powers.size()) - 1;
    m_owners.assign(powers.size(), Owner::Free);
    SpectrumSurveyResult result;
    result.lineCount = m_last;

    const int32_t peak = largestLine([](Owner) { return true; });
    const double peakPower = powers[static_cast<size_t>(peak)];
    result.toneFound =
        peakPower > kToneOverMedianLine * std::max(resolvablePerLine, medianOutsideDcLobe());
    if (result.toneFound) {
        // The lobe of a tone near 0 or n/2 meets its own mirror image, so its lines cannot
        // give its power; they are still kept out of the noise.
        result.toneMeasurable = peak - kHalfLobe >= 1 && peak + kHalfLobe <= m_last - 1;
        claimLobe(peak, Owner::Fundamental);
        claimLobe(0, Owner::Dc);
        if (result.toneMeasurable) {
            double lines = 0.0;
            result.fundamental.power = sumOf(Owner::Fundamental, lines);
            result.fundamental.line = circularCentre(peak, Owner::Fundamental);
            surveyHarmonics(result);
        }
    } else {
        claimLobe(0, Owner::Dc);
    }

    double freeLines = 0.0;
    const double freePower = sumOf(Owner::Free, freeLines);
    result.noiseKnown = freeLines > 0.0;
    result.noisePerLine = result.noiseKnown ? freePower / freeLines : 0.0;

    if (result.toneMeasurable) {
        // Where lobes overlap, a harmonic's lines are not its own: the spur is then sought
        // among the free lines only, and the caller weighs it against the harmonics it
        // separates by other means.
        if (result.lobesOverlap)
            surveySpur(result, [](Owner o) { return o == Owner::Free; });
        else
            surveySpur(result, [](Owner o) { return o == Owner::Free || o == Owner::Harmonic; });
    }
    return result;
}

void SpectrumSurvey::surveyHarmonics(SpectrumSurveyResult& result)
{
    for (int32_t harmonic = 2; harmonic <= kLastHarmonic; ++harmonic) {
        const double line = HarmonicLine(result.fundamental.line, harmonic, m_last);
        const size_t index = static_cast<size_t>(harmonic - 2);
        if (!claimLobe(static_cast<int32_t>(std::lround(line)), Owner::Harmonic))
            result.lobesOverlap = true;
        result.harmonicPowers[index] = sumOf(Owner::Harmonic, result.harmonicLines[index]);
        // The lines taken so far by harmonics before this one are counted off again.
        for (size_t before = 0; before < index; ++before) {
            result.harmonicPowers[index] -= result.harmonicPowers[before];
            result.harmonicLines[index] -= result.harmonicLines[before];
        }
    }
}

// The largest line outside the fundamental and DC, with its lobe; a spur that shares lines
// with DC or the fundamental keeps the lines left to it and the frequency of its line.
void SpectrumSurvey::surveySpur(SpectrumSurveyResult& result, bool (*eligible)(Owner))
{
    const int32_t line = largestLine(eligible);
    if (line < 0)
        return;
    claimLobe(line, Owner::Spur);
    double lines = 0.0;
    result.spurFound = true;
    result.spur.power = sumOf(Owner::Spur, lines);
    const bool wholeLobe =
        line - kHalfLobe >= 1 && line + kHalfLobe <= m_last - 1 && lines == 2.0 * kHalfLobe + 1.0;
    result.spur.line = wholeLobe ? circularCentre(line, Owner::Spur) : static_cast<double>(line);
}

} // namespace korvex
