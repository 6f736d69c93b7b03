// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/AnalysisTables.h"
#include "analysis/FftTables.h"
#include "analysis/RealTransform.h"
#include "core/MeasureState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace korvex {
namespace {

// The kept tables are exactly what the table builders leave in a caller's areas.
TEST(AnalysisTables, TransformTablesAreTheBuildersOwn)
{
    AnalysisTables store;
    // Each size from the smallest to the largest transform, doubling, is built by hand into zeroed
    // areas, exactly as the builders lay them out, and compared with the store.
    for (int32_t n = kSmallestTransform; n <= kLargestTransform; n *= 2) {
        const int32_t quarter = n / 4;
        std::vector<int32_t> indexWork(kIndexWorkCapacity, 0);
        std::vector<float> tableArea(static_cast<size_t>(n / 2), 0.0f);
        MakeTwiddleTable(quarter, indexWork.data(), tableArea.data());
        MakeCosineTable(quarter, indexWork.data(), tableArea.data() + quarter);
        // The bit-reversal offsets are written from entry 2 of the index work onward.
        MakeBitReversalOffsets(n / 2, indexWork.data() + 2);

        const TransformTables& kept = store.transform(n);
        ASSERT_EQ(kept.tableArea, tableArea) << "n = " << n;
        ASSERT_LE(kept.indexWork.size(), indexWork.size());
        ASSERT_TRUE(std::equal(kept.indexWork.begin(), kept.indexWork.end(), indexWork.begin()))
            << "n = " << n;
        // Entries past the store's shorter copy must still be zero, so leaving them out drops
        // nothing the builders wrote.
        for (size_t i = kept.indexWork.size(); i < indexWork.size(); ++i)
            ASSERT_EQ(indexWork[i], 0) << "n = " << n << ": the copy leaves out entry " << i;
    }
}

TEST(AnalysisTables, WindowFactorsAreTheFormulasOwn)
{
    AnalysisTables store;
    for (const int32_t n : {4, 1024, 262144}) {
        const KeptWindowFactors& hanning = store.window(WindowShape::Hanning, n);
        const KeptWindowFactors& flatTop = store.window(WindowShape::FlatTop, n);
        EXPECT_TRUE(hanning.sincs.empty());
        // The stride is 1 + n/4096: every index for n = 4 and 1024, and every 65th for n = 262144.
        for (int32_t i = 0; i < n; i += 1 + n / 4096) {
            // Exact equality holds because each kept weight must come from the same formula as the
            // one called here.
            ASSERT_EQ(hanning.weights[i], HanningWeight(i, n)) << "n = " << n << ", i = " << i;
            ASSERT_EQ(store.window(WindowShape::Hamming, n).weights[i], HammingWeight(i, n));
            const FlatTopFactors f = FlatTopFactorsAt(i, n);
            ASSERT_EQ(flatTop.weights[i], f.hamming) << "n = " << n << ", i = " << i;
            ASSERT_EQ(flatTop.sincs[i], f.sinc) << "n = " << n << ", i = " << i;
        }
    }
}

// Threads asking for the same tables at once, as the warm-up and an analysis may, all get the
// one table, built once.
TEST(AnalysisTables, ThreadsShareOneBuild)
{
    AnalysisTables store;
    constexpr int kThreads = 4;
    std::vector<const TransformTables*> transforms(kThreads);
    std::vector<const KeptWindowFactors*> windows(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Each thread gets t by value and writes only its own slot, so the vectors need no lock.
        threads.emplace_back([&, t] {
            transforms[t] = &store.transform(65536);
            windows[t] = &store.window(WindowShape::FlatTop, 65536);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Equal addresses show that every thread got the same table, so it was built once.
    for (int t = 1; t < kThreads; ++t) {
        EXPECT_EQ(transforms[t], transforms[0]);
        EXPECT_EQ(windows[t], windows[0]);
    }
}

// The warm-up builds the shared store's tables while analyses run; the analyses give the
// same spectrum as before it started.
TEST(AnalysisTables, AnalysesBesideTheWarmUpKeepTheirResults)
{
    std::vector<float> before;
    std::vector<float> data(4096);
    // The values cycle through -8..8 with period 17.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<float>(i % 17) - 8.0f;
    TMeasureState state;
    const AnalysisScratch scratch = state.scratch();
    for (int round = 0; round < 3; ++round) {
        std::unique_ptr<AnalysisTablesWarmUp> warmUp;
        // Round 0 runs without a warm-up and gives the reference; rounds 1 and 2 run while a
        // warm-up builds the 262144-point Hamming tables.
        if (round > 0)
            warmUp = std::make_unique<AnalysisTablesWarmUp>(WindowShape::Hamming, 262144);
        std::vector<float> transformed = data;
        // The first index-work entry is set to zero before every transform, so each round starts
        // from the same scratch state.
        scratch.indexWork[0] = 0;
        ForwardRealTransform(4096, transformed.data(), scratch.indexWork, scratch.tableArea);
        if (round == 0)
            before = transformed;
        else
            EXPECT_EQ(std::memcmp(before.data(), transformed.data(), sizeof(float) * 4096), 0);
    }
}

} // namespace
} // namespace korvex
