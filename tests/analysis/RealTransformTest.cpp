// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReferenceTransforms.h"

#include "analysis/AnalysisSettings.h"
#include "analysis/RealTransform.h"
#include "analysis/TmyFFT.h"
#include "core/MeasureState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace korvex {
namespace {

// Single-precision epsilon, 2^-23, held as a double for the tolerance arithmetic.
constexpr double kEpsilon = std::numeric_limits<float>::epsilon();

// Uniform values in [-1, 1); a fixed seed gives the same samples on every run.
std::vector<float> RandomSamples(int32_t n, uint32_t seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> x(n);
    for (float& v : x)
        v = uniform(generator);
    return x;
}

// Gives the smallest bit count with 2^bits ≥ n, which is exactly log2 for powers of two; 1024
// gives 10.
int32_t Log2(int32_t n)
{
    int32_t bits = 0;
    while ((1 << bits) < n)
        ++bits;
    return bits;
}

// The caller's buffers of the transform at their fixed capacities.
struct TransformAreas
{
    // Zero-filled, and ClearingTheSizeEntryRebuildsSpoiledTables shows a zero first entry makes
    // the transform rebuild its tables, so the first call on fresh areas builds them.
    std::vector<int32_t> indexWork = std::vector<int32_t>(kIndexWorkCapacity, 0);
    std::vector<float> tableArea = std::vector<float>(kSampleCapacity, 0.0f);

    // Transforms in place, taking n from the vector's size.
    void transform(std::vector<float>& data)
    {
        ForwardRealTransform(static_cast<int32_t>(data.size()), data.data(), indexWork.data(),
                             tableArea.data());
    }
};

// Checks the packed result against the direct DFT for the given bins, to a single-precision
// bound that grows with the size and the signal's energy.
void ExpectMatchesDft(const std::vector<float>& x, const std::vector<float>& packed,
                      const std::vector<int32_t>& bins)
{
    const auto n = static_cast<int32_t>(x.size());
    double energy = 0.0;
    for (float v : x)
        energy += static_cast<double>(v) * static_cast<double>(v);
    // The bound grows with log2(n) and the signal's norm; for n = 1024 it is 2 · 2^-23 · 10 ·
    // √energy.
    const double tolerance = 2.0 * kEpsilon * Log2(n) * std::sqrt(energy);
    const test::DirectDft dft(n);
    for (int32_t k : bins) {
        const test::DftBin expected = dft.bin(x, k);
        // The n/2 term is purely real and is packed into slot 1, which a k = 0 sine would
        // otherwise occupy.
        if (k == n / 2) {
            EXPECT_NEAR(packed[1], expected.cos, tolerance) << "n/2 term, n = " << n;
            continue;
        }
        EXPECT_NEAR(packed[2 * k], expected.cos, tolerance) << "cos, k = " << k << ", n = " << n;
        // Bin 0 has no sine slot, because slot 1 holds the n/2 term.
        if (k > 0) {
            EXPECT_NEAR(packed[2 * k + 1], expected.sin, tolerance) << "sin, k = " << k;
        }
    }
}

TEST(RealTransform, MatchesTheDirectDftOnEveryBinOfSmallSizes)
{
    // The direct DFT costs O(n) per bin, so every bin is checked only up to 4096.
    for (int32_t n : {4, 8, 16, 32, 64, 128, 256, 512, 1024, 4096}) {
        const std::vector<float> x = RandomSamples(n, 100 + n);
        std::vector<float> packed = x;
        TransformAreas areas;
        areas.transform(packed);
        std::vector<int32_t> bins;
        for (int32_t k = 0; k <= n / 2; ++k)
            bins.push_back(k);
        ExpectMatchesDft(x, packed, bins);
    }
}

TEST(RealTransform, MatchesTheDirectDftOnSampledBinsOfLargeSizes)
{
    for (int32_t n : {65536, 262144}) {
        const std::vector<float> x = RandomSamples(n, 7 + n);
        std::vector<float> packed = x;
        TransformAreas areas;
        areas.transform(packed);
        // The bins chosen are the edges, the neighbours of n/8, n/4 and n/2, and a bin deep inside
        // the range; 16 random bins below n/2 are added, seeded by n.
        std::vector<int32_t> bins = {0,         1,         2,         3,         5,
                                     1000,      n / 8 - 1, n / 8,     n / 4 - 1, n / 4,
                                     n / 4 + 1, n / 2 - 3, n / 2 - 1, n / 2};
        std::mt19937 generator(n);
        for (int i = 0; i < 16; ++i)
            bins.push_back(static_cast<int32_t>(generator() % (n / 2)));
        ExpectMatchesDft(x, packed, bins);
    }
}

// Signals whose packed transform is known exactly: where each term lands, with which sign.
TEST(RealTransform, PackedLayout)
{
    for (int32_t n : {4, 8, 16, 1024, 262144}) {
        // Outputs reach n here, so the bound grows with n rather than with the signal's norm.
        const double tolerance = 4.0 * kEpsilon * Log2(n) * n;
        // n/4 − 1 is 0 for n = 4, so the frequency falls back to 1; for n = 16 it is 3.
        const int32_t k = n / 4 - 1 > 0 ? n / 4 - 1 : 1;
        struct Case
        {
            const char* name;
            double (*sample)(int32_t j, int32_t k, int32_t n);
            int32_t index; // the only non-zero entry
            double value;
        };
        // The sine lands at 2k + 1 as +n/2, so the packed sine part is the sum of x·sin(2πjk/n)
        // without the usual forward minus sign.
        const Case cases[] = {
            {"constant", [](int32_t, int32_t, int32_t) { return 1.0; }, 0, double(n)},
            {"alternating", [](int32_t j, int32_t, int32_t) { return j % 2 ? -1.0 : 1.0; }, 1,
             double(n)},
            {"cosine",
             [](int32_t j, int32_t k, int32_t n) { return std::cos(2 * M_PI * j * k / n); }, 2 * k,
             n / 2.0},
            {"sine", [](int32_t j, int32_t k, int32_t n) { return std::sin(2 * M_PI * j * k / n); },
             2 * k + 1, n / 2.0},
        };
        for (const Case& c : cases) {
            std::vector<float> data(n);
            for (int32_t j = 0; j < n; ++j)
                data[j] = static_cast<float>(c.sample(j, k, n));
            TransformAreas areas;
            areas.transform(data);
            for (int32_t i = 0; i < n; ++i) {
                const double expected = i == c.index ? c.value : 0.0;
                ASSERT_NEAR(data[i], expected, tolerance)
                    << c.name << ", n = " << n << ", i = " << i;
            }
        }
    }
}

// The tables are kept in the caller's areas while the size stays the same. Whatever came
// before, every result must be bit for bit the one a fresh rebuild gives, and so must the
// tables (the twiddles exist from n = 16, the cosines from n = 8).
TEST(RealTransform, KeptTablesGiveBitIdenticalResults)
{
    TransformAreas kept;
    // Repeated sizes keep the tables, changes of size in both directions rebuild them, and the
    // tiny sizes 4 and 8 lie below where the twiddle tables start.
    const int32_t sequence[] = {1024, 1024, 4096, 1024, 262144, 262144, 8, 8, 4, 16, 262144, 1024};
    for (int32_t n : sequence) {
        const std::vector<float> x = RandomSamples(n, n + 3);
        std::vector<float> reused = x;
        kept.transform(reused);
        TransformAreas fresh;
        std::vector<float> rebuilt = x;
        fresh.transform(rebuilt);
        ASSERT_EQ(std::memcmp(reused.data(), rebuilt.data(), sizeof(float) * n), 0) << "n = " << n;
        const int32_t quarter = n / 4;
        // Only the part of the table area that is defined is compared: n = 4 compares nothing, n =
        // 8 compares floats 2 and 3 (the cosines), and from n = 16 floats 0 to n/2 − 1 are
        // compared.
        const int32_t firstDefined = quarter > 2 ? 0 : quarter;
        const int32_t defined = quarter > 1 ? 2 * quarter : firstDefined;
        ASSERT_EQ(std::memcmp(kept.tableArea.data() + firstDefined,
                              fresh.tableArea.data() + firstDefined,
                              sizeof(float) * (defined - firstDefined)),
                  0)
            << "n = " << n;
    }
}

TEST(RealTransform, ClearingTheSizeEntryRebuildsSpoiledTables)
{
    TransformAreas areas;
    std::vector<float> first = RandomSamples(1024, 1);
    areas.transform(first);
    // The tables are spoiled and the size entry cleared; a result bit-identical to the first pass
    // proves that the tables were rebuilt rather than reused.
    std::fill(areas.tableArea.begin(), areas.tableArea.begin() + 512, 0.25f);
    areas.indexWork[0] = 0;
    std::vector<float> second = RandomSamples(1024, 1);
    areas.transform(second);
    EXPECT_EQ(std::memcmp(first.data(), second.data(), sizeof(float) * 1024), 0);
}

// Index work area: [0] = nw, [1] = nc, then at most sqrt(n/2) bit-reversal offsets. Table
// area: nw twiddles, then nc cosines, nothing beyond n/2 floats.
TEST(RealTransform, UsesOnlyItsShareOfTheAreas)
{
    constexpr int32_t untouchedIndex = -7;
    constexpr float untouchedTable = -3.5f;
    for (int32_t n = 4; n <= kLargestTransform; n *= 2) {
        TransformAreas areas;
        std::fill(areas.indexWork.begin(), areas.indexWork.end(), untouchedIndex);
        // Without this, the sentinel −7 in entry 0 would be read as a kept size.
        areas.indexWork[0] = 0;
        std::fill(areas.tableArea.begin(), areas.tableArea.end(), untouchedTable);
        std::vector<float> data = RandomSamples(n, 5);
        areas.transform(data);
        EXPECT_EQ(areas.indexWork[0], n / 4);
        EXPECT_EQ(areas.indexWork[1], n / 4);
        // For example, n = 1024 gives 2 + ⌊√512⌋ = 2 + 22 = 24 entries in use.
        const auto usedIndex = 2 + static_cast<int32_t>(std::sqrt(n / 2.0));
        for (int32_t i = usedIndex; i < kIndexWorkCapacity; ++i)
            ASSERT_EQ(areas.indexWork[i], untouchedIndex) << "n = " << n << ", entry " << i;
        for (int32_t i = n / 2; i < kSampleCapacity; ++i)
            ASSERT_EQ(areas.tableArea[i], untouchedTable) << "n = " << n << ", entry " << i;
    }
}

// Reverses the low bits of value; value 1 with bits 3 gives 4.
int32_t ReverseBits(int32_t value, int32_t bits)
{
    int32_t reversed = 0;
    for (int32_t b = 0; b < bits; ++b)
        reversed |= ((value >> b) & 1) << (bits - 1 - b);
    return reversed;
}

// Twiddle entry b (a complex pair) holds exp(i·2π·rev(b)/(n/2)); the cosine table holds
// cos(2πj/n)/2 at j and sin(2πj/n)/2 at n/4 - j, and cos(π/4) at 0.
TEST(RealTransform, TableContents)
{
    for (int32_t n : {32, 1024, 262144}) {
        TransformAreas areas;
        std::vector<float> data(n, 0.0f);
        areas.transform(data);
        const int32_t nw = n / 4;
        const float* w = areas.tableArea.data();
        // For n = 32 there are nw/2 = 4 twiddle pairs and 2 bits, so b = 1 is reversed to 2 and
        // its angle is 2π·2/16.
        const int32_t bits = Log2(nw / 2);
        for (int32_t b = 0; b < nw / 2; ++b) {
            const double angle = 2.0 * M_PI * ReverseBits(b, bits) / (n / 2);
            ASSERT_NEAR(w[2 * b], std::cos(angle), 2 * kEpsilon) << "n = " << n << ", b = " << b;
            ASSERT_NEAR(w[2 * b + 1], std::sin(angle), 2 * kEpsilon)
                << "n = " << n << ", b = " << b;
        }
        const int32_t nc = n / 4;
        const float* c = w + nw;
        EXPECT_NEAR(c[0], std::cos(M_PI / 4), kEpsilon);
        // At j = n/8, cos and sin are equal, so the entry must be exactly half of c[0], which is
        // cos(π/4).
        EXPECT_EQ(c[nc / 2], 0.5f * c[0]);
        for (int32_t j = 1; j < nc / 2; ++j) {
            ASSERT_NEAR(c[j], 0.5 * std::cos(2.0 * M_PI * j / n), kEpsilon) << "j = " << j;
            ASSERT_NEAR(c[nc - j], 0.5 * std::sin(2.0 * M_PI * j / n), kEpsilon) << "j = " << j;
        }
    }
}

TEST(RealTransform, RealFFTRefusesWhatItCannotDo)
{
    AnalysisSettings settings;
    const TmyFFT fft(settings);
    struct Case
    {
        int32_t n;
        int32_t direction;
    };
    // The cases are directions 0, −1 and 2, and sizes that are not powers of two, below 4 or too
    // large.
    const Case refused[] = {{1024, 0}, {1024, -1}, {1024, 2}, {0, 1},  {1, 1},      {2, 1},
                            {3, 1},    {6, 1},     {1000, 1}, {-4, 1}, {524288, 1}, {1 << 30, 1}};
    for (const Case& c : refused) {
        // Sentinel-filled buffers show that a refused call writes nothing at all.
        std::vector<float> data(16, 0.5f);
        std::vector<int32_t> indexWork(kIndexWorkCapacity, 9);
        std::vector<float> tableArea(16, 0.25f);
        EXPECT_FALSE(fft.RealFFT(c.n, c.direction, data.data(), indexWork.data(), tableArea.data()))
            << "n = " << c.n << ", direction = " << c.direction;
        EXPECT_EQ(data, std::vector<float>(16, 0.5f));
        EXPECT_EQ(indexWork, std::vector<int32_t>(kIndexWorkCapacity, 9));
        EXPECT_EQ(tableArea, std::vector<float>(16, 0.25f));
    }
    std::vector<float> data = RandomSamples(1024, 2);
    TransformAreas areas;
    // The same object accepts a valid call, so each refusal above comes from the arguments alone.
    EXPECT_TRUE(
        fft.RealFFT(1024, kForward, data.data(), areas.indexWork.data(), areas.tableArea.data()));
}

} // namespace
} // namespace korvex
