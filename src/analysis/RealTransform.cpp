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

// Everything after the bit reversal and the stages.
void Unfold(int32_t n, float* data, const float* tableArea)
{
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
    ComplexStages(n, data, tableArea);
    Unfold(n, data, tableArea);
}

void CopyForTransform(int32_t n, const float* input, float* data, int32_t* indexWork,
                      float* tableArea)
{
    KeepTables(n, indexWork, tableArea);
    BitReversedCopy(n / 2, indexWork + 2, input, data);
}

double CopyForTransformAndSum(int32_t n, const float* input, float* data, int32_t* indexWork,
                              float* tableArea)
{
    KeepTables(n, indexWork, tableArea);
    return BitReversedCopyAndSum(n / 2, indexWork + 2, input, data);
}

void TransformWindowedCopy(int32_t n, const WindowApplication& reversedWindow, float* data,
                           const float* tableArea)
{
    WindowedComplexStages(n, data, tableArea, reversedWindow);
    Unfold(n, data, tableArea);
}

} // namespace korvex
