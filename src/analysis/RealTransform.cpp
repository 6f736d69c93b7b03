// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/RealTransform.h"

#include "analysis/AnalysisTables.h"
#include "analysis/FftStages.h"
#include "analysis/FftTables.h"

#include <algorithm>

namespace korvex {

bool IsTransformSize(int32_t n)
{
    return n >= kSmallestTransform && n <= kLargestTransform && (n & (n - 1)) == 0;
}

namespace {

// Tables of another size (or spoiled ones, with the size entry cleared) are replaced by a
// copy of the shared store's, which builds them once per size.
void KeepTables(int32_t n, int32_t* indexWork, float* tableArea)
{
    const int32_t quarter = n / 4;
    if (indexWork[0] != quarter || indexWork[1] != quarter) {
        const TransformTables& tables = SharedAnalysisTables().transform(n);
        std::copy(tables.tableArea.begin(), tables.tableArea.end(), tableArea);
        std::copy(tables.indexWork.begin(), tables.indexWork.end(), indexWork);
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

void PrepareTransform(int32_t n, int32_t* indexWork, float* tableArea)
{
    KeepTables(n, indexWork, tableArea);
}

void ForwardRealTransform(int32_t n, float* data, int32_t* indexWork, float* tableArea)
{
    KeepTables(n, indexWork, tableArea);
    // For n = 4 the bit reversal and the unfolding have nothing to do.
    BitReverse(n / 2, indexWork + 2, data);
    TransformReversed(n, data, tableArea);
}

void ForwardRealTransformFrom(int32_t n, const float* input, const WindowApplication& window,
                              float* data, int32_t* indexWork, float* tableArea)
{
    KeepTables(n, indexWork, tableArea);
    WindowedBitReversedCopy(n / 2, indexWork + 2, window, input, data);
    TransformReversed(n, data, tableArea);
}

} // namespace korvex
