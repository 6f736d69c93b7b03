// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/AnalysisTables.h"

#include "analysis/AnalysisSettings.h"
#include "analysis/FftTables.h"
#include "analysis/RealTransform.h"

namespace korvex {
namespace {

// This returns the smallest index whose shifted smallest transform reaches n. The smallest
// transform gives 0, and each doubling of n adds 1.
int LengthIndex(int32_t n)
{
    int index = 0;
    while ((kSmallestTransform << index) < n)
        ++index;
    return index;
}

// The same calls, in the same order, that a transform makes in the caller's areas; the
// twiddle table's own bit reversal uses the index area as scratch before the transform's
// offsets are written over it.
std::unique_ptr<TransformTables> BuildTransformTables(int32_t n)
{
    auto tables = std::make_unique<TransformTables>();
    // The table area holds n/4 twiddles followed by n/4 cosines, so n = 1024 gives 256 + 256
    // floats.
    const int32_t quarter = n / 4;
    std::vector<int32_t> indexWork(2 + 512, 0);
    tables->tableArea.resize(static_cast<size_t>(2 * quarter));
    MakeTwiddleTable(quarter, indexWork.data(), tables->tableArea.data());
    MakeCosineTable(quarter, indexWork.data(), tables->tableArea.data() + quarter);
    // The offsets cover the n/2 complex pairs and start after the two leading entries.
    MakeBitReversalOffsets(n / 2, indexWork.data() + 2);
    // The work area is sized to the two leading entries plus the offsets that were written.
    indexWork.resize(2 + static_cast<size_t>(BitReversalOffsetCount(n / 2)));
    tables->indexWork = std::move(indexWork);
    return tables;
}

// Pairs of floats are copied into the transform's bit-reversed order. Empty input, such as the
// sincs of a shape other than the flat top, gives an empty result.
std::vector<float> BitReversed(const std::vector<float>& values, const TransformTables& tables)
{
    std::vector<float> reversed(values.size());
    if (!values.empty()) {
        const auto pairs = static_cast<int32_t>(values.size() / 2);
        BitReversedCopy(pairs, tables.indexWork.data() + 2, values.data(), reversed.data());
    }
    return reversed;
}

std::unique_ptr<KeptWindowFactors> BuildWindowFactors(WindowShape shape, int32_t n,
                                                      const TransformTables& tables)
{
    auto factors = std::make_unique<KeptWindowFactors>();
    factors->weights.resize(static_cast<size_t>(n));
    // Only the flat top has sinc quotients; for other shapes sincs, and so reversedSincs, stay
    // empty.
    if (shape == WindowShape::FlatTop)
        factors->sincs.resize(static_cast<size_t>(n));
    ComputeWindowFactors(shape, n, 0, n, factors->weights.data(), factors->sincs.data());
    factors->reversedWeights = BitReversed(factors->weights, tables);
    factors->reversedSincs = BitReversed(factors->sincs, tables);
    return factors;
}

} // namespace

AnalysisTables::AnalysisTables() = default;
AnalysisTables::~AnalysisTables() = default;

// The first caller for a length builds the table under call_once, and callers arriving meanwhile
// block until it is done. Later calls return the kept table, which lives as long as the store.
const TransformTables& AnalysisTables::transform(int32_t n)
{
    Entry<TransformTables>& entry = m_transforms[LengthIndex(n)];
    std::call_once(entry.built, [&] { entry.value = BuildTransformTables(n); });
    return *entry.value;
}

const KeptWindowFactors& AnalysisTables::window(WindowShape shape, int32_t n)
{
    Entry<KeptWindowFactors>& entry = m_windows[static_cast<int>(shape)][LengthIndex(n)];
    // The build calls transform(n), which has its own once_flag, so nesting the two calls does not
    // wait on itself.
    std::call_once(entry.built, [&] { entry.value = BuildWindowFactors(shape, n, transform(n)); });
    return *entry.value;
}

// For example, firstCount 8192 builds 8192 first, then 1024, 2048, 4096, 16384 and on, with no
// count built twice. A count that cannot be selected is not put first.
void AnalysisTables::prepareDataCounts(std::optional<WindowShape> shape, int32_t firstCount)
{
    std::vector<int32_t> counts;
    if (IsSelectableDataCount(firstCount))
        counts.push_back(firstCount);
    for (int32_t item = 0; item < kDataCountItems; ++item) {
        if (DataCountForItem(item) != firstCount)
            counts.push_back(DataCountForItem(item));
    }
    for (const int32_t n : counts) {
        transform(n);
        if (shape)
            window(*shape, n);
    }
}

AnalysisTables& SharedAnalysisTables()
{
    // This is constructed on the first call, and the language makes that initialisation
    // thread-safe.
    static AnalysisTables tables;
    return tables;
}

// The thread starts at once and captures its arguments by value.
AnalysisTablesWarmUp::AnalysisTablesWarmUp(std::optional<WindowShape> shape, int32_t firstCount)
    : m_thread([shape, firstCount] { SharedAnalysisTables().prepareDataCounts(shape, firstCount); })
{
}

AnalysisTablesWarmUp::~AnalysisTablesWarmUp()
{
    // Destruction blocks until every table of the data counts is built.
    m_thread.join();
}

} // namespace korvex
