// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/RealTransform.h"

#include "analysis/FftStages.h"
#include "analysis/FftTables.h"

namespace korvex {

bool IsTransformSize(int32_t n)
{
    return n >= kSmallestTransform && n <= kLargestTransform && (n & (n - 1)) == 0;
}

namespace {

void KeepTables(int32_t n, int32_t* indexWork, float* tableArea)
{
    const int32_t quarter = n / 4;
    if (indexWork[0] != quarter || indexWork[1] != quarter) {
        MakeTwiddleTable(quarter, indexWork, tableArea);
        MakeCosineTable(quarter, indexWork, tableArea + quarter);
        MakeBitReversalOffsets(n / 2, indexWork + 2);
    }
}

// Everything after the bit reversal.
void TransformReversed(int32_t n, float* data, const float* tableArea)
{
    ComplexStages(n, data, tableArea);
    UnfoldRealSpectrum(n, data, tableArea + n / 4);
    const float dcPlusNyquist = data[0] + data[1];
    data[1] = data[0] - data[1];
    data[0] = dcPlusNyquist;
}

} // namespace

void ForwardRealTransform(int32_t n, float* data, int32_t* indexWork, float* tableArea)
{
    KeepTables(n, indexWork, tableArea);
    // For n = 4 the bit reversal and the unfolding have nothing to do.
    BitReverse(n / 2, indexWork + 2, data);
    TransformReversed(n, data, tableArea);
}

void ForwardRealTransformFrom(int32_t n, const float* input, float* data, int32_t* indexWork,
                              float* tableArea)
{
    KeepTables(n, indexWork, tableArea);
    BitReversedCopy(n / 2, indexWork + 2, input, data);
    TransformReversed(n, data, tableArea);
}

} // namespace korvex
