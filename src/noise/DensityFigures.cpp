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
    // Weighted least squares of S = a + b / f: an averaged line scatters in proportion to
    // its own value, so each line weighs 1 / S², and a hum line cannot pull the fit far.
    double su = 0.0, sux = 0.0, suxx = 0.0, suy = 0.0, suxy = 0.0;
    int32_t used = 0;
    for (int32_t k = kFirstFittedLine; k <= last; ++k) {
        const double y = density[static_cast<size_t>(k)] * density[static_cast<size_t>(k)];
        if (!(y > 0.0))
            continue;
        const double x = 1.0 / spectrum.frequency(k);
        const double u = 1.0 / (y * y);
        su += u;
        sux += u * x;
        suxx += u * x * x;
        suy += u * y;
        suxy += u * x * y;
        ++used;
    }
    const double determinant = su * suxx - sux * sux;
    if (used < 3 || !(determinant > 0.0))
        return corner;
    const double white = (suxx * suy - sux * suxy) / determinant;
    const double flicker = (su * suxy - sux * suy) / determinant;
    if (!(white > 0.0) || !std::isfinite(white))
        return corner;
    corner.whiteDensityVPerRtHz = std::sqrt(white);
    const double fc = flicker / white;
    if (std::isfinite(fc) && fc >= spectrum.frequency(kFirstFittedLine))
        corner.cornerHz = fc;
    return corner;
}

int32_t DensitySegmentLength(double sampleRateHz, int64_t knownSampleCount)
{
    double wanted = kDensitySegmentSeconds * (std::isfinite(sampleRateHz) ? sampleRateHz : 0.0);
    if (knownSampleCount > 0)
        wanted = std::min(wanted, static_cast<double>(knownSampleCount) / 8.0);
    int32_t length = kShortestSegment;
    while (length < kLongestDensitySegment && 2.0 * length <= wanted * std::sqrt(2.0))
        length *= 2;
    return length;
}

} // namespace korvex
