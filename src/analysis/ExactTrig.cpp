// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/ExactTrig.h"

#include <algorithm>
#include <cmath>

namespace korvex {
namespace {

// π/2 in three parts: the first two have 24 significant bits, so k·part is exact for the
// small quadrant numbers k here and x - k·first is exact for a single-precision x.
constexpr double kPiOver2First = 0x1.921fb6p+0;
constexpr double kPiOver2Second = -0x1.777a5cp-25;
constexpr double kPiOver2Rest = -0x1.ee59d9cceba40p-50;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;

// A result decides its single-precision rounding when every value within this relative
// distance rounds alike. The polynomials and the reduction are good to about 2^-50; the
// library's own result lies within 2^-52 of the true value.
constexpr double kDecisionMargin = 0x1p-44;

// Taylor series of sin and cos on |r| <= π/4, to the terms of r^15 and r^14: the next terms
// stay below 2^-50 of the result.
double SinePolynomial(double r)
{
    const double r2 = r * r;
    double p = -1.0 / 1307674368000.0; // -1/15!
    p = p * r2 + 1.0 / 6227020800.0;
    p = p * r2 - 1.0 / 39916800.0;
    p = p * r2 + 1.0 / 362880.0;
    p = p * r2 - 1.0 / 5040.0;
    p = p * r2 + 1.0 / 120.0;
    p = p * r2 - 1.0 / 6.0;
    return r + r * r2 * p;
}

double CosinePolynomial(double r)
{
    const double r2 = r * r;
    double p = -1.0 / 87178291200.0; // -1/14!
    p = p * r2 + 1.0 / 479001600.0;
    p = p * r2 - 1.0 / 3628800.0;
    p = p * r2 + 1.0 / 40320.0;
    p = p * r2 - 1.0 / 720.0;
    p = p * r2 + 1.0 / 24.0;
    p = p * r2 - 0.5;
    return 1.0 + r2 * p;
}

// Adding and subtracting 1.5·2^52 rounds a double of magnitude below 2^51 to an integer.
constexpr double kRoundingShift = 0x1.8p52;

// The batch loops run in 256-bit vectors where the processor has AVX2 (without fused
// multiply-adds, which would round differently).

// The nearest integer to y (|y| < 2^51), in the current rounding mode's way.
double RoundToInteger(double y)
{
    return (y + kRoundingShift) - kRoundingShift;
}

// cos(x + shift·π/2) for a batch of angles. With x = k·π/2 + r, |r| <= π/4, cos(x) is cos r,
// -sin r, -cos r, sin r for k mod 4 = 0 .. 3. The quadrant is picked by multiplying with 0 and
// 1 and the sign by multiplying with ±1, which round nothing: without branches the compiler
// runs the loop in vector registers.
constexpr int32_t kBatch = 256;

__attribute__((target_clones("avx2", "default"))) void Evaluate(const float* angles, int32_t count,
                                                                double shift, double* values)
{
    for (int32_t i = 0; i < count; ++i) {
        const double x = angles[i];
        const double k = RoundToInteger(x * kTwoOverPi);
        const double r = ((x - k * kPiOver2First) - k * kPiOver2Second) - k * kPiOver2Rest;
        const double turns = k + shift;
        const double quadrant = turns - 4.0 * RoundToInteger(turns * 0.25 - 0.375); // 0 .. 3
        const double upperHalf = RoundToInteger(quadrant * 0.5 - 0.25);             // 2 or 3
        const double odd = quadrant - 2.0 * upperHalf;                              // 1 or 3
        const double negative = odd + upperHalf - 2.0 * odd * upperHalf;            // 1 or 2
        const double value = SinePolynomial(r) * odd + CosinePolynomial(r) * (1.0 - odd);
        values[i] = value * (1.0 - 2.0 * negative);
    }
}

// A value decides its single-precision rounding when both ends of value ± margin round alike.
// The tiny absolute part makes a zero undecided: the quadrant selection above may have lost
// the sign of sin(-0). No other result comes anywhere near it.
double Margin(double value)
{
    return std::fabs(value) * kDecisionMargin + 0x1p-140;
}

bool Decides(double value)
{
    return static_cast<float>(value - Margin(value)) == static_cast<float>(value + Margin(value));
}

// Rounds each value to single precision where it decides the rounding; the others become 0
// and are counted.
__attribute__((target_clones("avx2", "default"))) int32_t Decide(const double* values,
                                                                 int32_t count, float* out)
{
    int32_t undecided = 0;
    for (int32_t i = 0; i < count; ++i) {
        const auto low = static_cast<float>(values[i] - Margin(values[i]));
        const auto high = static_cast<float>(values[i] + Margin(values[i]));
        out[i] = low == high ? low : 0.0f;
        undecided += low == high ? 0 : 1;
    }
    return undecided;
}

template <typename Library> void Fill(const float* angles, int32_t count, float* out, double shift)
{
    double values[kBatch];
    float decided[kBatch];
    for (int32_t start = 0; start < count; start += kBatch) {
        const int32_t batch = count - start < kBatch ? count - start : kBatch;
        Evaluate(angles + start, batch, shift, values);
        const int32_t undecided = Decide(values, batch, decided);
        for (int32_t i = 0; undecided > 0 && i < batch; ++i) {
            if (!Decides(values[i]))
                decided[i] = Library()(static_cast<double>(angles[start + i]));
        }
        std::copy(decided, decided + batch, out + start);
    }
}

struct LibraryCosine
{
    float operator()(double x) const { return static_cast<float>(std::cos(x)); }
};

struct LibrarySine
{
    float operator()(double x) const { return static_cast<float>(std::sin(x)); }
};

} // namespace

void CosinesOf(const float* angles, int32_t count, float* out)
{
    Fill<LibraryCosine>(angles, count, out, 0.0);
}

// sin(x) = cos(x - π/2) = cos(x + 3·π/2).
void SinesOf(const float* angles, int32_t count, float* out)
{
    Fill<LibrarySine>(angles, count, out, 3.0);
}

} // namespace korvex
