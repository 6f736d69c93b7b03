// SPDX-License-Identifier: GPL-3.0-or-later
#include "metrics/SineFit.h"

#include <cmath>

namespace korvex {
namespace {

constexpr double kTwoPi = 6.283185307179586476925286766559;
constexpr int32_t kIterations = 12;
// The fit has converged when a step moves the frequency by less than this many lines.
constexpr double kConvergedLines = 1e-9;
constexpr double kFarthestLines = 2.0;
// Two components closer than this many lines cannot be told apart in n samples.
constexpr double kSeparableLines = 1.0;

// Where a frequency of `lines` (line widths from DC, any value) appears in the band 0 .. n/2.
double FoldedLines(double lines, int32_t n)
{
    const double folded = std::fmod(std::fabs(lines), static_cast<double>(n));
    return folded > n / 2.0 ? n - folded : folded;
}

double WrappedPhase(double radians)
{
    return std::remainder(radians, kTwoPi);
}

} // namespace

// The row of the model at sample j: DC, then cos and sin of each harmonic in use, then the
// derivative by the frequency (in lines) when the last column is asked for, then the sample.
// The time runs from the middle of the record, where the derivative is least tied to the
// amplitudes.
void SineFit::basisAt(int32_t j, double cyclesPerSample, double centre)
{
    const double t = static_cast<double>(j) - centre;
    const double turns = cyclesPerSample * t;
    const double angle = kTwoPi * (turns - std::round(turns));
    const double c1 = std::cos(angle);
    const double s1 = std::sin(angle);
    double c = 1.0;
    double s = 0.0;
    size_t column = 1;
    m_row[0] = 1.0;
    for (int32_t h = 1; h <= SineFitResult::kLastHarmonic; ++h) {
        const double nextC = c * c1 - s * s1;
        s = s * c1 + c * s1;
        c = nextC;
        if (!m_used[static_cast<size_t>(h - 1)])
            continue;
        m_row[column++] = c;
        m_row[column++] = s;
    }
}

bool SineFit::solve(int32_t columns)
{
    const int32_t width = columns + 1;
    auto at = [&](int32_t r, int32_t c) -> double& {
        return m_normal[static_cast<size_t>(r * width + c)];
    };
    for (int32_t r = 1; r < columns; ++r) {
        for (int32_t c = 0; c < r; ++c)
            at(r, c) = at(c, r);
    }
    double largest = 0.0;
    for (int32_t r = 0; r < columns; ++r)
        largest = std::fmax(largest, std::fabs(at(r, r)));
    for (int32_t c = 0; c < columns; ++c) {
        int32_t pivot = c;
        for (int32_t r = c + 1; r < columns; ++r) {
            if (std::fabs(at(r, c)) > std::fabs(at(pivot, c)))
                pivot = r;
        }
        if (!(std::fabs(at(pivot, c)) > 1e-12 * largest))
            return false;
        if (pivot != c) {
            for (int32_t k = 0; k < width; ++k)
                std::swap(at(c, k), at(pivot, k));
        }
        for (int32_t r = c + 1; r < columns; ++r) {
            const double factor = at(r, c) / at(c, c);
            for (int32_t k = c; k < width; ++k)
                at(r, k) -= factor * at(c, k);
        }
    }
    m_solution.assign(static_cast<size_t>(columns), 0.0);
    for (int32_t c = columns - 1; c >= 0; --c) {
        double sum = at(c, columns);
        for (int32_t k = c + 1; k < columns; ++k)
            sum -= at(c, k) * m_solution[static_cast<size_t>(k)];
        m_solution[static_cast<size_t>(c)] = sum / at(c, c);
    }
    return true;
}

SineFitResult SineFit::fit(const double* volts, int32_t n, double cyclesPerSample)
{
    SineFitResult result;
    const double start = cyclesPerSample;
    const double centre = (n - 1) / 2.0;
    const double fundamentalLines = FoldedLines(start * n, n);

    // Each harmonic in the model must stand a line clear of DC and half the rate (its mirror
    // image is twice its distance away) and of every component before it.
    std::array<double, SineFitResult::kLastHarmonic> placed{};
    m_harmonics = 0;
    for (int32_t h = 1; h <= SineFitResult::kLastHarmonic; ++h) {
        const double lines = FoldedLines(start * n * h, n);
        bool clear = 2.0 * lines >= kSeparableLines && 2.0 * (n / 2.0 - lines) >= kSeparableLines;
        for (int32_t k = 1; k < h && clear; ++k) {
            if (m_used[static_cast<size_t>(k - 1)] &&
                std::fabs(lines - placed[static_cast<size_t>(k - 1)]) < kSeparableLines)
                clear = false;
        }
        m_used[static_cast<size_t>(h - 1)] = clear;
        placed[static_cast<size_t>(h - 1)] = lines;
        m_harmonics += clear ? 1 : 0;
    }
    result.separable = m_used;
    if (!m_used[0] || fundamentalLines <= 0.0)
        return result;

    const int32_t amplitudes = 1 + 2 * m_harmonics;
    m_row.assign(static_cast<size_t>(amplitudes + 1), 0.0);
    // The first pass fits the amplitudes at the start frequency; every later one adds the
    // frequency step, linearised about the amplitudes found before (Gauss-Newton).
    bool withFrequency = false;
    double f = start;
    for (int32_t pass = 0; pass <= kIterations; ++pass) {
        const int32_t columns = amplitudes + (withFrequency ? 1 : 0);
        const int32_t width = columns + 1;
        m_normal.assign(static_cast<size_t>(columns * width), 0.0);
        const std::vector<double> previous = m_solution;
        for (int32_t j = 0; j < n; ++j) {
            basisAt(j, f, centre);
            if (withFrequency) {
                // d/d(lines) of a·cos(2π·h·f·t) + b·sin(...) with f = lines / n.
                const double scale = kTwoPi * (static_cast<double>(j) - centre) / n;
                double derivative = 0.0;
                size_t column = 1;
                for (int32_t h = 1; h <= SineFitResult::kLastHarmonic; ++h) {
                    if (!m_used[static_cast<size_t>(h - 1)])
                        continue;
                    const double a = previous[column];
                    const double b = previous[column + 1];
                    derivative += h * (b * m_row[column] - a * m_row[column + 1]);
                    column += 2;
                }
                m_row[static_cast<size_t>(amplitudes)] = scale * derivative;
            }
            const double y = volts[j];
            for (int32_t r = 0; r < columns; ++r) {
                const double value = m_row[static_cast<size_t>(r)];
                double* line = &m_normal[static_cast<size_t>(r * width)];
                for (int32_t c = r; c < columns; ++c)
                    line[c] += value * m_row[static_cast<size_t>(c)];
                line[columns] += value * y;
            }
        }
        if (!solve(columns))
            return result;
        if (!withFrequency) {
            withFrequency = true;
            continue;
        }
        const double step = m_solution[static_cast<size_t>(amplitudes)];
        f += step / n;
        if (!std::isfinite(f) || std::fabs(f - start) * n > kFarthestLines)
            return result;
        if (std::fabs(step) < kConvergedLines) {
            result.converged = true;
            break;
        }
    }
    if (!result.converged)
        return result;

    result.cyclesPerSample = f;
    result.dc = m_solution[0];
    size_t column = 1;
    for (int32_t h = 1; h <= SineFitResult::kLastHarmonic; ++h) {
        if (!m_used[static_cast<size_t>(h - 1)])
            continue;
        const double a = m_solution[column];
        const double b = m_solution[column + 1];
        column += 2;
        result.power[static_cast<size_t>(h - 1)] = (a * a + b * b) / 2.0;
        // a·cos + b·sin = R·cos(angle - atan2(b, a)), the angle counted from the middle.
        result.phase[static_cast<size_t>(h - 1)] =
            WrappedPhase(-std::atan2(b, a) - kTwoPi * std::fmod(h * f * centre, 1.0));
    }
    double squares = 0.0;
    for (int32_t j = 0; j < n; ++j) {
        basisAt(j, f, centre);
        double model = 0.0;
        for (int32_t c = 0; c < amplitudes; ++c)
            model += m_solution[static_cast<size_t>(c)] * m_row[static_cast<size_t>(c)];
        const double difference = volts[j] - model;
        squares += difference * difference;
    }
    result.residualPower = squares / n;
    return result;
}

} // namespace korvex
