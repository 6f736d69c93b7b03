// SPDX-License-Identifier: GPL-3.0-or-later
#include "noise/DensityFigures.h"

#include "spectrum/SpectrumUnits.h"
#include "spectrum/WelchSettings.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvex {
namespace {

constexpr double kFittedToRate = 0.20;
constexpr int32_t kFirstFittedLine = 3;
constexpr int kFitPasses = 4;
constexpr double kDensitySegmentSeconds = 4.0;
constexpr int32_t kLongestDensitySegment = 1 << 18;

std::vector<double> Densities(const AveragedSpectrum& spectrum)
{
    std::vector<double> density;
    SpectrumValues(spectrum, SpectrumUnit::VoltsPerRootHz, density);
    return density;
}

} // namespace

std::optional<double> BandNoiseV(const AveragedSpectrum& spectrum, double f1Hz, double f2Hz)
{
    const double width = spectrum.lineWidthHz;
    const double nyquist = spectrum.sampleRateHz / 2.0;
    if (spectrum.empty() || !(width > 0.0) || !(f1Hz >= 0.0) || !(f2Hz <= nyquist) ||
        !(f2Hz - f1Hz >= width))
        return std::nullopt;
    const std::vector<double> density = Densities(spectrum);
    double power = 0.0;
    for (int32_t k = 0; k < spectrum.lineCount(); ++k) {
        const double low = std::max(f1Hz, (k - 0.5) * width);
        const double high = std::min(f2Hz, (k + 0.5) * width);
        if (high > low)
            power +=
                density[static_cast<size_t>(k)] * density[static_cast<size_t>(k)] * (high - low);
    }
    return std::sqrt(power);
}

FlickerCorner FindFlickerCorner(const AveragedSpectrum& spectrum)
{
    FlickerCorner corner;
    if (spectrum.empty() || !(spectrum.lineWidthHz > 0.0))
        return corner;
    const std::vector<double> density = Densities(spectrum);
    const auto last = std::min<int32_t>(
        spectrum.lineCount() - 1,
        static_cast<int32_t>(kFittedToRate * spectrum.sampleRateHz / spectrum.lineWidthHz));
    // Weighted least squares of S = a + b / f. An averaged line scatters in proportion to its
    // expected value, so each line weighs 1 / model²; weighing by the measured value instead
    // would favour the lines that came out low. The weights start from the measured values
    // and are refined from the fit a few times.
    std::vector<double> xs;
    std::vector<double> ys;
    for (int32_t k = kFirstFittedLine; k <= last; ++k) {
        const double y = density[static_cast<size_t>(k)] * density[static_cast<size_t>(k)];
        // Lines without power are left out, since their first-pass weight 1 / y² would be
        // infinite.
        if (y > 0.0) {
            xs.push_back(1.0 / spectrum.frequency(k));
            ys.push_back(y);
        }
    }
    if (xs.size() < 3)
        return corner;
    double white = 0.0;
    double flicker = 0.0;
    for (int pass = 0; pass < kFitPasses; ++pass) {
        double su = 0.0, sux = 0.0, suxx = 0.0, suy = 0.0, suxy = 0.0;
        for (size_t i = 0; i < xs.size(); ++i) {
            // The first pass weighs by the measured values and later passes by the previous fit's
            // model. A model at or below zero at any line ends the fit empty.
            const double model = pass == 0 ? ys[i] : white + flicker * xs[i];
            if (!(model > 0.0))
                return corner;
            const double u = 1.0 / (model * model);
            su += u;
            sux += u * xs[i];
            suxx += u * xs[i] * xs[i];
            suy += u * ys[i];
            suxy += u * xs[i] * ys[i];
        }
        const double determinant = su * suxx - sux * sux;
        if (!(determinant > 0.0))
            return corner;
        // These are the normal equations of the weighted line y = white + flicker · x, with x = 1
        // / f, solved by Cramer's rule.
        white = (suxx * suy - sux * suxy) / determinant;
        // A negative 1/f term is clamped to zero, so the next pass's model never falls below the
        // white term.
        flicker = std::max(0.0, (su * suxy - sux * suy) / determinant);
    }
    if (!(white > 0.0) || !std::isfinite(white))
        return corner;
    corner.whiteDensityVPerRtHz = std::sqrt(white);
    // With S = w² + w² fc / f, the 1/f coefficient is w² fc, so fc is its ratio to the white term.
    const double fc = flicker / white;
    if (std::isfinite(fc) && fc >= spectrum.frequency(kFirstFittedLine))
        corner.cornerHz = fc;
    return corner;
}

int32_t DensitySegmentLength(double sampleRateHz, int64_t knownSampleCount)
{
    // A non-finite rate wants no samples, so the length stays at the shortest segment.
    double wanted = kDensitySegmentSeconds * (std::isfinite(sampleRateHz) ? sampleRateHz : 0.0);
    if (knownSampleCount > 0)
        wanted = std::min(wanted, static_cast<double>(knownSampleCount) / 8.0);
    int32_t length = kShortestSegment;
    // Doubling stops once the next length would pass wanted × √2, which picks the power of two
    // nearest in ratio: 1000 Hz wants 4000 samples and stops at 4096.
    while (length < kLongestDensitySegment && 2.0 * length <= wanted * std::sqrt(2.0))
        length *= 2;
    return length;
}

} // namespace korvex
