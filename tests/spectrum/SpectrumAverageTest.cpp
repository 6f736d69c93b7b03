// SPDX-License-Identifier: GPL-3.0-or-later
// Combining segment spectra: each averaging against its definition on a few known spectra.
#include "spectrum/SpectrumAverage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvex {
namespace {

// Five two-line spectra: the first line counts up, the second goes up and down.
const std::vector<std::vector<double>> kSegments = {
    {1.0, 9.0}, {2.0, 1.0}, {3.0, 7.0}, {4.0, 2.0}, {5.0, 4.0},
};

std::vector<double> Combine(const AveragingSettings& settings, double segmentsPerSecond = 1.0)
{
    SpectrumAverage average;
    average.start(settings, 2, segmentsPerSecond);
    for (const std::vector<double>& segment : kSegments)
        average.add(segment.data());
    std::vector<double> result;
    average.result(result);
    return result;
}

TEST(SpectrumAverage, EachModeCombinesAsDefined)
{
    AveragingSettings settings;
    settings.mode = AveragingMode::Linear;
    EXPECT_EQ(Combine(settings), (std::vector<double>{3.0, 23.0 / 5.0}));
    settings.mode = AveragingMode::LinearLast;
    settings.lastCount = 2;
    EXPECT_EQ(Combine(settings), (std::vector<double>{4.5, 3.0}));
    settings.lastCount = 8; // more than were taken: the mean of all
    EXPECT_EQ(Combine(settings), (std::vector<double>{3.0, 23.0 / 5.0}));
    settings.mode = AveragingMode::PeakHold;
    EXPECT_EQ(Combine(settings), (std::vector<double>{5.0, 9.0}));
    settings.mode = AveragingMode::MinHold;
    EXPECT_EQ(Combine(settings), (std::vector<double>{1.0, 1.0}));
}

// With one segment a second and τ = 1 s, each segment weighs 1 - 1/e once the plain mean's
// weight 1/count has fallen below it (from the second segment on, as 1/2 < 0.632).
TEST(SpectrumAverage, ExponentialFollowsTheTimeConstant)
{
    AveragingSettings settings;
    settings.mode = AveragingMode::Exponential;
    settings.timeConstantSeconds = 1.0;
    const double weight = 1.0 - std::exp(-1.0);
    double expected = kSegments[0][0];
    for (size_t s = 1; s < kSegments.size(); ++s)
        expected += weight * (kSegments[s][0] - expected);
    EXPECT_NEAR(Combine(settings)[0], expected, 1e-12);

    // A long time constant averages plainly at first: the mean, not the first segment.
    settings.timeConstantSeconds = 1000.0;
    EXPECT_NEAR(Combine(settings)[0], 3.0, 1e-12);
}

TEST(SpectrumAverage, ResetForgetsAndCounts)
{
    AveragingSettings settings;
    settings.mode = AveragingMode::LinearLast;
    settings.lastCount = 3;
    SpectrumAverage average;
    average.start(settings, 2, 1.0);
    for (const std::vector<double>& segment : kSegments)
        average.add(segment.data());
    EXPECT_EQ(average.count(), 3);
    EXPECT_EQ(average.taken(), 5);
    average.reset();
    std::vector<double> result{1.0};
    average.result(result);
    EXPECT_TRUE(result.empty());
    EXPECT_EQ(average.count(), 0);
    average.add(kSegments[4].data());
    average.result(result);
    EXPECT_EQ(result, kSegments[4]);
}

} // namespace
} // namespace korvex
