// SPDX-License-Identifier: GPL-3.0-or-later
#include "spectrum/SpectralWindows.h"

#include "metrics/BlackmanHarris7.h"

#include <cmath>
#include <complex>

namespace korvex {
namespace {

constexpr double kTwoPi = 6.283185307179586476925286766559;
constexpr double kPi = 3.141592653589793238462643383280;

// Cosine sums w[i] = Σ (-1)^k·a[k]·cos(2π·k·i/n).
constexpr double kHann[] = {0.5, 0.5};
constexpr double kHamming[] = {0.54, 0.46};
constexpr double kBlackman[] = {0.42, 0.5, 0.08};
// The usual 5-term flat-top window: its top is flat within 0.01 dB across a line, so a tone
// reads its amplitude wherever it falls between lines.
constexpr double kFlatTop[] = {0.21557895, 0.41663158, 0.277263158, 0.083578947, 0.006947368};

// The angle is divided by n, not n−1, which gives the periodic form. For Hann with n = 4 the
// weights are 0, 0.5, 1, 0.5.
template <size_t Terms>
void makeCosineSum(const double (&coefficients)[Terms], int32_t n, std::vector<double>& weights)
{
    // Resizing reuses the caller's vector; every element is then overwritten.
    weights.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        double sum = 0.0;
        // The sign flips after each term, giving the (−1)^k factor of the sum.
        double sign = 1.0;
        for (size_t k = 0; k < Terms; ++k) {
            // k·i reduced modulo n keeps the angle small and exact for every n.
            const int64_t turns = (static_cast<int64_t>(k) * i) % n;
            sum += sign * coefficients[k] *
                   std::cos(kTwoPi * static_cast<double>(turns) / static_cast<double>(n));
            sign = -sign;
        }
        weights[static_cast<size_t>(i)] = sum;
    }
}

} // namespace

std::string SpectralWindowKey(SpectralWindow window)
{
    switch (window) {
    case SpectralWindow::Rectangle:
        return "rect";
    case SpectralWindow::Hann:
        return "hann";
    case SpectralWindow::Hamming:
        return "hamming";
    case SpectralWindow::Blackman:
        return "blackman";
    case SpectralWindow::BlackmanHarris7:
        return "bh7";
    case SpectralWindow::FlatTop:
        return "flattop";
    }
    // Reached only by a value outside the enumerators, and that value gets an empty key.
    return {};
}

std::string SpectralWindowTitle(SpectralWindow window)
{
    switch (window) {
    case SpectralWindow::Rectangle:
        return "Rectangle";
    case SpectralWindow::Hann:
        return "Hann";
    case SpectralWindow::Hamming:
        return "Hamming";
    case SpectralWindow::Blackman:
        return "Blackman";
    case SpectralWindow::BlackmanHarris7:
        return "Blackman-Harris 7";
    case SpectralWindow::FlatTop:
        return "Flat-top";
    }
    return {};
}

// Exact, case-sensitive match against each window's key; on no match, window keeps its old value
// and the result is false.
bool ParseSpectralWindow(const std::string& key, SpectralWindow& window)
{
    for (SpectralWindow candidate : kSpectralWindows) {
        if (SpectralWindowKey(candidate) == key) {
            window = candidate;
            return true;
        }
    }
    return false;
}

void MakeSpectralWindow(SpectralWindow window, int32_t n, std::vector<double>& weights)
{
    switch (window) {
    case SpectralWindow::Rectangle:
        // Every weight is 1, so the window leaves the samples unchanged.
        weights.assign(static_cast<size_t>(n), 1.0);
        return;
    case SpectralWindow::Hann:
        makeCosineSum(kHann, n, weights);
        return;
    case SpectralWindow::Hamming:
        makeCosineSum(kHamming, n, weights);
        return;
    case SpectralWindow::Blackman:
        makeCosineSum(kBlackman, n, weights);
        return;
    case SpectralWindow::BlackmanHarris7:
        // The seven-term window is built by a separate module.
        MakeBlackmanHarris7(n, weights);
        return;
    case SpectralWindow::FlatTop:
        makeCosineSum(kFlatTop, n, weights);
        return;
    }
}

WindowFactors MeasureWindowFactors(const std::vector<double>& weights)
{
    WindowFactors factors;
    const double n = static_cast<double>(weights.size());
    // An empty window returns all-zero factors before any division by n or by the sum.
    if (weights.empty())
        return factors;
    // The response half a line from a line's centre: Σ w[i]·e^(-iπ·i/n).
    std::complex<double> halfLine;
    for (size_t i = 0; i < weights.size(); ++i) {
        factors.sum += weights[i];
        factors.sumSquares += weights[i] * weights[i];
        // e^(−iπ·i/n) shifts the response by half a line, to the point midway between two lines.
        halfLine += weights[i] * std::polar(1.0, -kPi * static_cast<double>(i) / n);
    }
    // Rectangle gives a gain of 1 and an ENBW of 1 line. Periodic Hann gives Σw = n/2 and Σw² =
    // 0.375n, so a gain of 0.5 and an ENBW of 1.5 lines.
    factors.coherentGain = factors.sum / n;
    factors.enbwLines = n * factors.sumSquares / (factors.sum * factors.sum);
    // The half-line response is taken relative to the line-centre response Σw. For a long
    // rectangle the ratio tends to 2/π, about 3.9 dB.
    factors.scallopingLossDb = -20.0 * std::log10(std::abs(halfLine) / factors.sum);
    return factors;
}

} // namespace korvex
