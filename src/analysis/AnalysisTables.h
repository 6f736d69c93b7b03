// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/WindowFactors.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace korvex {

// The FFT tables of one transform length, exactly as MakeTwiddleTable, MakeCosineTable and
// MakeBitReversalOffsets leave them in the caller's areas (see FftTables.h).
struct TransformTables
{
    std::vector<int32_t> indexWork; // the size entries, then the bit-reversal offsets
    std::vector<float> tableArea;   // n/4 twiddles, then n/4 cosines
};

// The window factors of one shape and length (WindowFactorsAt for every sample), in sample
// order and in the transform's bit-reversed order (BitReversedCopy of them).
struct KeptWindowFactors
{
    std::vector<float> weights; // Hanning/Hamming weight, or the flat top's Hamming factor
    std::vector<float> sincs;   // the flat top's sinc quotient; empty for the others
    std::vector<float> reversedWeights;
    std::vector<float> reversedSincs;
};

// Tables and window factors of the transform lengths, each built once and then kept for the
// life of the store. Building them takes hundreds of thousands of double-precision cosines
// and sines, far more than an analysis pass; a measurement program analyses record after
// record of the same few lengths, in every window it opens. A kept table is the one a fresh
// build makes, so keeping it changes no result.
//
// Safe to use from several threads: a table being built by one is waited for by the others.
class AnalysisTables
{
public:
    AnalysisTables();
    ~AnalysisTables();
    AnalysisTables(const AnalysisTables&) = delete;
    AnalysisTables& operator=(const AnalysisTables&) = delete;

    // n must satisfy IsTransformSize.
    const TransformTables& transform(int32_t n);
    const KeptWindowFactors& window(WindowShape shape, int32_t n);

    // Builds the transform tables of every data count a measurement or data file can have,
    // `firstCount` first, and the window factors of `shape` (if any) for each.
    void prepareDataCounts(std::optional<WindowShape> shape, int32_t firstCount);

private:
    template <typename T> struct Entry
    {
        std::once_flag built;
        std::unique_ptr<T> value;
    };
    static constexpr int kLengths = 17; // 4 .. 262144
    static constexpr int kShapes = 3;

    std::array<Entry<TransformTables>, kLengths> m_transforms;
    std::array<std::array<Entry<KeptWindowFactors>, kLengths>, kShapes> m_windows;
};

// The store every analysis of the program shares.
AnalysisTables& SharedAnalysisTables();

// Builds the shared store's tables of the data counts on a thread of its own, so that the
// first analysis after the program starts, or after the data count changes, finds them ready.
// The destructor waits for the thread.
class AnalysisTablesWarmUp
{
public:
    AnalysisTablesWarmUp(std::optional<WindowShape> shape, int32_t firstCount);
    ~AnalysisTablesWarmUp();
    AnalysisTablesWarmUp(const AnalysisTablesWarmUp&) = delete;
    AnalysisTablesWarmUp& operator=(const AnalysisTablesWarmUp&) = delete;

private:
    std::thread m_thread;
};

} // namespace korvex
