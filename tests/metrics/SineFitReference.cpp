// SPDX-License-Identifier: GPL-3.0-or-later
#include "SineFitReference.h"

#include <array>
#include <cmath>
#include <utility>

namespace korvex::test {
namespace {

// Nine terms: the fundamental (h = 1) and its harmonics 2 .. 9, so each fitted row holds 19
// coefficients.
constexpr int kHarmonics = 9;
constexpr int kColumns = 1 + 2 * kHarmonics; // DC, then cos and sin of each harmonic
constexpr double kTwoPi = 6.283185307179586476925286766559;

using Row = std::array<double, kColumns>;

// Builds one row of the design matrix for sample j: 1, then cos and sin of h·2π·f·T·j for each h.
// For f = 50 Hz, T = 1 ms, j = 3 and h = 2 there are 0.3 turns, so the angle is 0.6π.
Row BasisAt(int64_t j, double frequencyHz, double periodSeconds)
{
    Row row{};
    row[0] = 1.0;
    for (int h = 1; h <= kHarmonics; ++h) {
        // Whole turns are dropped before the sine so that late samples keep their precision.
        const double turns = h * frequencyHz * periodSeconds * static_cast<double>(j);
        const double angle = kTwoPi * (turns - std::floor(turns));
        row[static_cast<size_t>(2 * h - 1)] = std::cos(angle);
        row[static_cast<size_t>(2 * h)] = std::sin(angle);
    }
    return row;
}

// Solves the normal equations by Gaussian elimination with partial pivoting.
Row Solve(std::array<Row, kColumns> a, Row b)
{
    // Forward elimination: for each column, the row with the largest magnitude below the diagonal
    // becomes the pivot. b is swapped with it so each right-hand value stays with its row.
    for (int c = 0; c < kColumns; ++c) {
        int pivot = c;
        for (int r = c + 1; r < kColumns; ++r) {
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c]))
                pivot = r;
        }
        std::swap(a[c], a[pivot]);
        std::swap(b[c], b[pivot]);
        for (int r = c + 1; r < kColumns; ++r) {
            // k starts at c because the entries left of column c are already zero in both rows.
            const double factor = a[r][c] / a[c][c];
            for (int k = c; k < kColumns; ++k)
                a[r][k] -= factor * a[c][k];
            b[r] -= factor * b[c];
        }
    }
    Row x{};
    // The matrix is now upper triangular, so the unknowns are solved from the last row upwards,
    // each using only the x already found.
    for (int c = kColumns - 1; c >= 0; --c) {
        double sum = b[c];
        for (int k = c + 1; k < kColumns; ++k)
            sum -= a[c][k] * x[k];
        x[c] = sum / a[c][c];
    }
    return x;
}

} // namespace

SineFit FitTones(const std::vector<float>& volts, double frequencyHz, double periodSeconds,
                 const std::vector<double>& weights)
{
    // Accumulates XᵀX and Xᵀv in one pass over the samples, filling only the upper triangle (c ≥
    // r).
    std::array<Row, kColumns> normal{};
    Row right{};
    for (size_t j = 0; j < volts.size(); ++j) {
        const Row row = BasisAt(static_cast<int64_t>(j), frequencyHz, periodSeconds);
        for (int r = 0; r < kColumns; ++r) {
            for (int c = r; c < kColumns; ++c)
                normal[r][c] += row[r] * row[c];
            right[r] += row[r] * static_cast<double>(volts[j]);
        }
    }
    // Mirrors the upper triangle into the lower one, because Solve pivots over whole rows and
    // reads both halves.
    for (int r = 0; r < kColumns; ++r) {
        for (int c = 0; c < r; ++c)
            normal[r][c] = normal[c][r];
    }
    const Row x = Solve(normal, right);
    double residual = 0.0;
    double weighted = 0.0;
    double weightSum = 0.0;
    // Second pass, needed because the residual needs the solved coefficients. The rows are rebuilt
    // rather than stored, and weights must hold at least volts.size() entries.
    for (size_t j = 0; j < volts.size(); ++j) {
        const Row row = BasisAt(static_cast<int64_t>(j), frequencyHz, periodSeconds);
        double fitted = 0.0;
        for (int c = 0; c < kColumns; ++c)
            fitted += x[c] * row[c];
        const double difference = static_cast<double>(volts[j]) - fitted;
        residual += difference * difference;
        // The fit itself is unweighted; the weights only rescale how much each sample's residual
        // counts here.
        weighted += weights[j] * weights[j] * difference * difference;
        weightSum += weights[j] * weights[j];
    }
    SineFit fit;
    // A tone a·cos + b·sin has peak √(a² + b²) and mean square (a² + b²)/2: a = 0.6, b = 0.8 gives
    // 1 V peak and 0.5 V².
    fit.fundamentalPower = (x[1] * x[1] + x[2] * x[2]) / 2.0;
    for (int h = 2; h <= kHarmonics; ++h)
        fit.harmonicPower += (x[2 * h - 1] * x[2 * h - 1] + x[2 * h] * x[2 * h]) / 2.0;
    fit.residualPower = residual / static_cast<double>(volts.size());
    fit.weightedResidualPower = weighted / weightSum;
    return fit;
}

} // namespace korvex::test
