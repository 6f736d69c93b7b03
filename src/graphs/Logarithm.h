// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace korvex {

// Logarithms for the per-bin loops of the spectrum graph, in double precision. Once Qt has
// run its AVX code (starting the application, filling an image) the upper halves of the
// vector registers stay dirty, and every call into the C library's AVX log2 or log10 was then
// measured to take about 25 times its normal time, a register state transition each way.
// This version never changes the register state and costs a table look-up and a few
// multiplications. It is accurate to about 1e-15 (in units of log2), far below the single
// precision the graph keeps, and exact for powers of two: the largest line of the relative
// scale reads exactly 0 dB.
namespace logarithm {

// The mantissa's leading bits pick one of 256 points c = 1 + j / 256 at or below it; log2 c
// and 1 / c come from the table, and log2(m / c) = ln(1 + r) / ln 2, 0 <= r < 1/256, from
// six terms of its series.
constexpr int kTableBits = 8;

struct Point
{
    double log2;
    double inverse;
};

extern const std::array<Point, 1 << kTableBits> kTable;

double slowLog2(double x); // zero, negative, infinite, not a number, subnormal

} // namespace logarithm

inline double Log2(double x)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    const int biased = static_cast<int>(bits >> 52); // the sign bit makes negatives large
    if (biased == 0 || biased >= 0x7FF)
        return logarithm::slowLog2(x);
    const logarithm::Point& point = logarithm::kTable[(bits >> (52 - logarithm::kTableBits)) &
                                                      ((1 << logarithm::kTableBits) - 1)];
    bits = (bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull;
    double m = 0.0;
    std::memcpy(&m, &bits, sizeof m);
    const double r = m * point.inverse - 1.0;
    // ln(1 + r) = r - r^2/2 + r^3/3 - r^4/4 + r^5/5 - r^6/6, grouped for short dependencies.
    const double r2 = r * r;
    const double series = (r - r2 * (1.0 / 2)) + r2 * (r * (1.0 / 3) - r2 * (1.0 / 4)) +
                          r2 * r2 * (r * (1.0 / 5) - r2 * (1.0 / 6));
    constexpr double kLog2OfE = 1.4426950408889634;
    return static_cast<double>(biased - 1023) + point.log2 + series * kLog2OfE;
}

inline double Log10(double x)
{
    constexpr double kLog10Of2 = 0.30102999566398120;
    return Log2(x) * kLog10Of2;
}

} // namespace korvex
