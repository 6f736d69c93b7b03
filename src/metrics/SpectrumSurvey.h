// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace korvex {

// One component of the spectrum: the power of its main lobe and where it lies.
struct SpectrumComponent
{
    double power = 0.0; // V², the sum of its lines
    double line = 0.0;  // its frequency in lines (line widths from DC), between two lines
};

// What the line powers of a record hold: the largest tone, its harmonics, the largest spur
// and the noise in the lines that belong to none of them.
struct SpectrumSurveyResult
{
    int32_t lineCount = 0;       // n/2: the band 0 .. rate/2 in line widths
    bool toneFound = false;      // the largest line above DC stands clearly above the noise
    bool toneMeasurable = false; // and its main lobe lies inside the band, clear of 0 and n/2
    SpectrumComponent fundamental;
    // Harmonic h at index h - 2: the power of the lines its lobe took (V², its own noise
    // included) and how many lines (in line widths) those are.
    std::array<double, 8> harmonicPowers{};
    std::array<double, 8> harmonicLines{};
    // A harmonic's lobe meets DC's, the fundamental's or another harmonic's, or crosses 0 or
    // n/2 and meets its own mirror image: the lines cannot tell those components' powers apart.
    bool lobesOverlap = false;
    bool spurFound = false;
    SpectrumComponent spur; // the largest component besides the fundamental and DC
    bool noiseKnown = false;
    double noisePerLine = 0.0; // V², mean over the lines that belong to no component
};

// Sorts the lines of a power spectrum (as LinePowerSpectrum gives it) into the fundamental,
// its harmonics, DC and noise. Each component takes the main lobe of the 7-term
// Blackman-Harris window around its line, 15 lines, which holds the lobe wherever the
// component falls between two lines; a line belongs to one component only, the fundamental
// first, then DC (lines 0 .. 7), then the harmonics in order, so no line of DC's lobe ever
// counts as a harmonic or a spur.
//
// The scratch storage is kept between records of the same length.
class SpectrumSurvey
{
public:
    static constexpr int32_t kLastHarmonic = 9;
    // A tone is the largest line above DC when it stands 30 dB above the median line: white
    // noise in 131072 lines reaches about 12 dB above its median line, so noise alone never
    // passes for a tone, while a tone 30 dB above the noise per line is plainly there.
    static constexpr double kToneOverMedianLine = 1000.0;

    // `powers` holds lines 0 .. n/2, n/2 at least 32. `resolvablePerLine` is the least power
    // per line the data can resolve (V²): a tone must stand 30 dB above it too, so that the
    // rounding of a constant input never passes for a tone.
    SpectrumSurveyResult survey(const std::vector<double>& powers, double resolvablePerLine);

private:
    enum class Owner : uint8_t
    {
        Free,
        Dc,
        Fundamental,
        Harmonic,
        Spur,
    };

    // True when every line of the lobe was free and the lobe did not fold onto itself.
    bool claimLobe(int32_t centreLine, Owner owner);
    double sumOf(Owner owner, double& lineWeight) const;
    // The lobe around peakLine must lie inside lines 0 .. n/2.
    double circularCentre(int32_t peakLine, Owner owner) const;
    int32_t largestLine(bool (*eligible)(Owner)) const;
    double medianOutsideDcLobe() const;
    void surveyHarmonics(SpectrumSurveyResult& result);
    void surveySpur(SpectrumSurveyResult& result, bool (*eligible)(Owner));

    const std::vector<double>* m_powers = nullptr;
    int32_t m_last = 0; // the n/2 line
    std::vector<Owner> m_owners;
    mutable std::vector<double> m_sorted;
};

} // namespace korvex
