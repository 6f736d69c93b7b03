// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/RealTransform.h"

#include "analysis/ComplexVector.h"
#include "analysis/FftStages.h"
#include "analysis/FftTables.h"

namespace korvex {
namespace {

using simd::Float2;
using simd::Float4;

// Lines `line` and `line + 1` (a Float4) or `line` alone (a Float2) and their partners
// n/2 - line ...: with x = Y[k] - conj(Y[n/2 - k]) and w = (0.5 - sin(2πk/n)/2, cos(2πk/n)/2),
// Y[k] becomes Y[k] - w·x and Y[n/2 - k] becomes Y[n/2 - k] + conj(w·x). The cosine table
// holds cos/2 at [k] and sin/2 at [nc - k].
template <typename V>
inline __attribute__((always_inline)) void UnfoldLines(int32_t n, float* a, int32_t line,
                                                       int32_t nc, const float* c)
{
    const simd::Twiddle first{0.5f - c[nc - line], c[line]};
    simd::Turn<V> w;
    if constexpr (simd::kFloats<V> == 4)
        w = simd::TurnEach(first, {0.5f - c[nc - line - 1], c[line + 1]});
    else
        w = simd::UniformTurn<V>(first);
    float* front = a + 2 * line;
    float* back = a + n - 2 * line - (simd::kFloats<V> - 2);
    const V y = simd::Load<V>(front);
    const V partner = simd::SwapValues(simd::Load<V>(back)); // in the order of the lines
    const V turned = w(y - simd::Conjugate(partner));
    simd::Store(front, y - turned);
    simd::Store(back, simd::SwapValues(partner + simd::Conjugate(turned)));
}

// Turns the transform of the n/2 complex values (even samples real, odd samples imaginary)
// into the spectrum of the n real samples, pairing line k with line n/2 - k for
// k = 1 .. n/4 - 1 (line n/4 pairs with itself and stays). With the cosine table of
// nc = n/4 values the table step 2·nc/(n/2) is 1, so line k uses entries k and nc - k.
void UnfoldRealSpectrum(int32_t n, float* a, int32_t nc, const float* c)
{
    const int32_t lines = n / 4;
    int32_t line = 1;
    for (; line + 1 < lines; line += 2)
        UnfoldLines<Float4>(n, a, line, nc, c);
    if (line < lines)
        UnfoldLines<Float2>(n, a, line, nc, c);
}

} // namespace

bool IsTransformSize(int32_t n)
{
    return n >= kSmallestTransform && n <= kLargestTransform && (n & (n - 1)) == 0;
}

void ForwardRealTransform(int32_t n, float* data, int32_t* indexWork, float* tableArea)
{
    const int32_t quarter = n / 4;
    if (indexWork[0] != quarter || indexWork[1] != quarter) {
        MakeTwiddleTable(quarter, indexWork, tableArea);
        MakeCosineTable(quarter, indexWork, tableArea + quarter);
        MakeBitReversalOffsets(n / 2, indexWork + 2);
    }
    // For n = 4 the bit reversal and the unfolding have nothing to do.
    BitReverse(n / 2, indexWork + 2, data);
    ComplexStages(n, data, tableArea);
    UnfoldRealSpectrum(n, data, quarter, tableArea + quarter);
    const float dcPlusNyquist = data[0] + data[1];
    data[1] = data[0] - data[1];
    data[0] = dcPlusNyquist;
}

} // namespace korvex
