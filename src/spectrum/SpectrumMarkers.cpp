// SPDX-License-Identifier: GPL-3.0-or-later
#include "spectrum/SpectrumMarkers.h"

#include <algorithm>
#include <cmath>

namespace korvex {

int32_t MainLobeHalfWidth(SpectralWindow window)
{
    switch (window) {
    case SpectralWindow::Rectangle:
        return 1;
    case SpectralWindow::Hann:
    case SpectralWindow::Hamming:
        return 2;
    case SpectralWindow::Blackman:
        return 3;
    case SpectralWindow::FlatTop:
        return 5;
    case SpectralWindow::BlackmanHarris7:
        return 7;
    }
    return 1;
}

namespace {

constexpr double kRoundingFloor = 1e-20;

// Lines either side whose median stands for the floor a peak must rise above.
constexpr int32_t kFloorSpan = 32;

// The median of the lines within kFloorSpan of `line` (DC aside): the local floor, which the
// ripple of an averaged noise floor hardly ever exceeds by the excursion.
double localFloor(const std::vector<double>& power, int32_t line)
{
    const int32_t count = static_cast<int32_t>(power.size());
    const int32_t first = std::max(1, line - kFloorSpan);
    const int32_t last = std::min(count - 1, line + kFloorSpan);
    std::vector<double> near(power.begin() + first, power.begin() + last + 1);
    const auto middle = near.begin() + static_cast<std::ptrdiff_t>(near.size() / 2);
    std::nth_element(near.begin(), middle, near.end());
    return *middle;
}

} // namespace

int32_t NextPeak(const std::vector<double>& power, int32_t from, int32_t direction,
                 int32_t halfWidth, double excursion)
{
    const std::vector<double>& values = power;
    const int32_t count = static_cast<int32_t>(values.size());
    // What lies 200 dB below the largest line is the transform's rounding, not a signal.
    const double floor =
        count > 1 ? kRoundingFloor * *std::max_element(values.begin() + 1, values.end()) : 0.0;
    for (int32_t k = from + direction; k >= 1 && k < count; k += direction) {
        const int32_t first = std::max(1, k - halfWidth);
        const int32_t last = std::min(count - 1, k + halfWidth);
        bool highest = true;
        for (int32_t j = first; j <= last && highest; ++j) {
            // Of equal lines the lowest counts, so a flat top gives one peak.
            highest = j == k || values[static_cast<size_t>(j)] < values[static_cast<size_t>(k)] ||
                      (j > k && values[static_cast<size_t>(j)] == values[static_cast<size_t>(k)]);
        }
        if (highest && values[static_cast<size_t>(k)] > floor &&
            values[static_cast<size_t>(k)] >= excursion * localFloor(power, k))
            return k;
    }
    return -1;
}

int32_t HighestLine(const std::vector<double>& values, int32_t first, int32_t last)
{
    first = std::max(first, 1);
    last = std::min(last, static_cast<int32_t>(values.size()) - 1);
    if (first > last)
        return -1;
    return static_cast<int32_t>(
        std::max_element(values.begin() + first, values.begin() + last + 1) - values.begin());
}

double FoldedFrequency(double fundamentalHz, int32_t harmonic, double sampleRateHz)
{
    double frequency = std::fmod(fundamentalHz * harmonic, sampleRateHz);
    if (frequency > sampleRateHz / 2.0)
        frequency = sampleRateHz - frequency;
    return frequency;
}

int32_t NearestLine(const AveragedSpectrum& spectrum, double frequencyHz)
{
    if (spectrum.empty() || !(spectrum.lineWidthHz > 0.0))
        return 0;
    const double line = std::round(frequencyHz / spectrum.lineWidthHz);
    return static_cast<int32_t>(std::clamp(line, 0.0, spectrum.lineCount() - 1.0));
}

double ToneRms(const AveragedSpectrum& spectrum, int32_t line, int32_t halfWidth)
{
    if (spectrum.empty())
        return 0.0;
    const int32_t first = std::max(0, line - halfWidth);
    const int32_t last = std::min(spectrum.lineCount() - 1, line + halfWidth);
    const int32_t nyquist = spectrum.segmentLength / 2;
    double power = 0.0;
    for (int32_t k = first; k <= last; ++k) {
        // Amplitude² of a line, as SpectrumValues gives it in Vrms.
        const double sides = (k == 0 || k == nyquist) ? 1.0 : 2.0;
        power += sides * spectrum.power[static_cast<size_t>(k)];
    }
    const double sum = spectrum.window.sum;
    return std::sqrt(power / (sum * sum) / spectrum.window.enbwLines);
}

} // namespace korvex
