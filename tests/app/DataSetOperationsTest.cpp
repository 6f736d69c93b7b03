#include "app/measurement/DataSetOperations.h"
#include "core/MeasureState.h"

#include <gtest/gtest.h>

#include <cstring>

namespace korvex {
namespace {

TEST(DataSetOperations, CodeToVoltFactorHasItsBitPattern)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &kCodeToVoltFactor, sizeof bits);
    EXPECT_EQ(bits, 0x34A00001u);
}

TEST(DataSetOperations, ConvertGivesVoltsExtremesMeanAndStep)
{
    TMeasureState state;
    TMeasureData& data = state.data;
    data.ad_dnum = 1024;
    for (int i = 0; i < 1024; ++i)
        data.codes[i] = kMidScaleCode + (i % 2 == 0 ? 1000 : -3000);
    data.codes[10] = 0x800000 + 0x7FFFFF; // full scale
    ConvertToVolts(data, AdUnitSettings{16, false, 0});

    EXPECT_EQ(data.volts[0], 1000.0f * kCodeToVoltFactor);
    EXPECT_EQ(data.volts[1], -3000.0f * kCodeToVoltFactor);
    EXPECT_NEAR(data.voltMax, 2.5f, 1e-6f);
    EXPECT_EQ(data.voltMin, -3000.0f * kCodeToVoltFactor);
    EXPECT_NEAR(data.voltMean, -1000.0f * kCodeToVoltFactor + 2.5f / 1024.0f, 1e-6f);
    EXPECT_NEAR(data.deltaF, 30.5176f, 1e-4f); // 31250 samples per second over 1024
}

TEST(DataSetOperations, ConvertUsesTheRateTheDataWasTakenAt)
{
    TMeasureState state;
    state.data.ad_dnum = 1024;
    std::fill(state.data.codes, state.data.codes + 1024, kMidScaleCode);
    ConvertToVolts(state.data, AdUnitSettings{0, false, 0}); // 1.25 samples per second
    EXPECT_FLOAT_EQ(state.data.deltaF, 1000.0f / (800.0f * 1024.0f));
    EXPECT_EQ(state.data.voltMax, 0.0f);
    EXPECT_EQ(state.data.voltMin, 0.0f);
}

TEST(DataSetOperations, CodeDeviationAndTruncatedMean)
{
    TMeasureState state;
    TMeasureData& data = state.data;
    int32_t mean = -1;
    EXPECT_EQ(CodeDeviation(data, mean), 0.0f);
    EXPECT_EQ(mean, 0);

    data.ad_dnum = 4;
    const int32_t codes[] = {8388600, 8388610, 8388600, 8388611};
    std::copy(codes, codes + 4, data.codes);
    const float deviation = CodeDeviation(data, mean);
    // Summed in single precision the total 33554421 rounds to 33554420, so the mean is
    // 8388605 (the exact mean is 8388605.25) and the deviations from it are -5, 5, -5, 6.
    EXPECT_EQ(mean, 8388605);
    EXPECT_FLOAT_EQ(deviation, std::sqrt((25.0f + 25.0f + 25.0f + 36.0f) / 4.0f));
}

TEST(DataSetOperations, ClippedCodesAreTheEndsOfTheRange)
{
    TMeasureState state;
    state.data.ad_dnum = 3;
    state.data.codes[0] = 1;
    state.data.codes[1] = 0xFFFFFE;
    state.data.codes[2] = kMidScaleCode;
    EXPECT_FALSE(HasClippedCode(state.data));
    state.data.codes[2] = 0xFFFFFF;
    EXPECT_TRUE(HasClippedCode(state.data));
    state.data.codes[2] = 0;
    EXPECT_TRUE(HasClippedCode(state.data));
}

TEST(DataSetOperations, RecordsPerPollGrowWithTheRate)
{
    const int32_t expected[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 4, 8, 16, 32, 64, 128, 128};
    for (int32_t index = 0; index < 17; ++index)
        EXPECT_EQ(RecordsPerPoll(index), expected[index]) << index;
    // Every selectable count is a whole number of polls.
    for (int32_t index = 0; index < 17; ++index)
        EXPECT_EQ(1024 % RecordsPerPoll(index), 0);
}

} // namespace
} // namespace korvex
