// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/measurement/DataSetOperations.h"
#include "analysis/SpectrumStats.h"
#include "analysis/TmyFFT.h"
#include "app/measurement/DataSetLoading.h"
#include "app/measurement/Readouts.h"
#include "core/MeasureState.h"
#include "files/FileIdentities.h"
#include "files/TmyFile.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>
#include <random>
#include <vector>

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
    // The exact mean 8388605.25 is truncated; the deviations from it are -5, 5, -5, 6.
    EXPECT_EQ(mean, 8388605);
    EXPECT_FLOAT_EQ(deviation, std::sqrt((25.0f + 25.0f + 25.0f + 36.0f) / 4.0f));
}

// The deviation is the double-precision sum of squared distances in sample order, whichever
// way it is computed: small spreads (exact in integers), full-scale swings and int32 extremes,
// where the order of the additions decides the last bits.
TEST(DataSetOperations, CodeDeviationIsTheSumInSampleOrderWithOrWithoutTheConversion)
{
    struct Spread
    {
        int64_t halfWidth;
        int32_t count;
    };
    const Spread spreads[] = {{3, 1024},          {40000, 262144},   {40000, 1027},
                              {131071, 262144},   {200000, 262144},  {8388607, 262143},
                              {2147483647, 4096}, {94906265, 262144}};
    std::mt19937_64 generator(7);
    TMeasureState state;
    TMeasureData& data = state.data;
    for (const Spread& spread : spreads) {
        std::uniform_int_distribution<int64_t> code(kMidScaleCode - spread.halfWidth,
                                                    kMidScaleCode + spread.halfWidth);
        data.ad_dnum = spread.count;
        for (int32_t i = 0; i < spread.count; ++i)
            data.codes[i] =
                static_cast<int32_t>(std::clamp<int64_t>(code(generator), INT32_MIN, INT32_MAX));
        double sum = 0.0;
        for (int32_t i = 0; i < spread.count; ++i)
            sum += data.codes[i];
        const auto expectedMean = static_cast<int32_t>(sum / spread.count);
        double squares = 0.0;
        for (int32_t i = 0; i < spread.count; ++i) {
            const auto distance = static_cast<double>(int64_t{data.codes[i]} - expectedMean);
            squares += distance * distance;
        }
        const float expected = static_cast<float>(std::sqrt(squares / spread.count));
        int32_t mean = 0;
        EXPECT_EQ(CodeDeviation(data, mean), expected) << spread.halfWidth;
        EXPECT_EQ(mean, expectedMean) << spread.halfWidth;

        // With the conversion: the same deviation and mean, and the volts, extremes and mean
        // of the conversion one code after the other.
        std::vector<float> volts(spread.count);
        float maximum = -10.0f;
        float minimum = 10.0f;
        double voltsSum = 0.0;
        for (int32_t i = 0; i < spread.count; ++i) {
            volts[i] =
                static_cast<float>(int64_t{data.codes[i]} - kMidScaleCode) * kCodeToVoltFactor;
            voltsSum += static_cast<double>(volts[i]);
            maximum = volts[i] > maximum ? volts[i] : maximum;
            minimum = volts[i] < minimum ? volts[i] : minimum;
        }
        mean = 0;
        EXPECT_EQ(ConvertToVoltsWithDeviation(data, AdUnitSettings{}, mean), expected)
            << spread.halfWidth;
        EXPECT_EQ(mean, expectedMean) << spread.halfWidth;
        EXPECT_EQ(std::memcmp(data.volts, volts.data(), sizeof(float) * spread.count), 0);
        EXPECT_EQ(data.voltMean, static_cast<float>(voltsSum / spread.count));
        EXPECT_EQ(data.voltMax, maximum);
        EXPECT_EQ(data.voltMin, minimum);
        std::fill_n(data.volts, spread.count, 0.0f);
        ConvertToVolts(data, AdUnitSettings{});
        EXPECT_EQ(std::memcmp(data.volts, volts.data(), sizeof(float) * spread.count), 0);
        EXPECT_EQ(data.voltMax, maximum);
        EXPECT_EQ(data.voltMin, minimum);
    }
}

// A constant input: 65536 samples of 0.1 V on the emulated unit. Summed in single precision
// the codes gave a deviation of 5903 codes and the volts a false mean that the analysis
// turned into a spectrum; in double precision both are exact.
TEST(DataSetOperations, AConstantInputHasNoDeviationAndItsOwnMean)
{
    TMeasureState state;
    TMeasureData& data = state.data;
    const int32_t code = kMidScaleCode + 335544; // about 0.1 V
    data.ad_dnum = 65536;
    std::fill(data.codes, data.codes + data.ad_dnum, code);
    int32_t mean = 0;
    EXPECT_EQ(CodeDeviation(data, mean), 0.0f);
    EXPECT_EQ(mean, code);

    ConvertToVolts(data, AdUnitSettings{16, false, 1});
    EXPECT_EQ(data.voltMean, data.volts[0]);
    EXPECT_EQ(data.voltMax, data.volts[0]);
    EXPECT_EQ(data.voltMin, data.volts[0]);
}

// A data file may hold any int32 as a code. Every one converts to its own voltage, on the
// right side of 0 V: (code - 0x800000) in 32 bits wrapped below -2139095040, so two files whose
// first codes differed by one read -640 V and +640 V there. (So far from mid-scale neighbouring
// codes may share a float, hence "not above" between neighbours.)
TEST(DataSetOperations, EveryInt32CodeConvertsToItsVoltage)
{
    const int32_t codes[] = {INT32_MIN,     -2139095041, -2139095040, -1,       0,
                             kMidScaleCode, kMaxCode,    2139095040,  INT32_MAX};
    TMeasureState state;
    TMeasureData& data = state.data;
    data.ad_dnum = static_cast<int32_t>(std::size(codes));
    std::copy(std::begin(codes), std::end(codes), data.codes);
    ConvertToVolts(data, AdUnitSettings{});
    const double voltsPerCode = 2.5 / 8388608.0;
    for (int32_t i = 0; i < data.ad_dnum; ++i) {
        const double expected = (static_cast<double>(codes[i]) - 8388608.0) * voltsPerCode;
        EXPECT_NEAR(static_cast<double>(data.volts[i]), expected, 1e-6 * std::fabs(expected))
            << codes[i];
        if (i > 0) {
            EXPECT_LE(data.volts[i - 1], data.volts[i]) << codes[i];
        }
    }
    EXPECT_EQ(data.voltMin, data.volts[0]);
    EXPECT_EQ(data.voltMax, data.volts[data.ad_dnum - 1]);
}

// Codes at the ends of int32: the mean always fits an int32, the differences from it and
// their squares are taken wide enough. In single precision the mean of 2147483647s rounded to
// 2^31, which does not fit, and the difference 2147483647 - -2147483648 overflowed.
TEST(DataSetOperations, CodeDeviationOfExtremeCodes)
{
    struct Case
    {
        int32_t even; // code at even positions
        int32_t odd;  // code at odd positions
        int32_t mean;
        double deviation;
    };
    const Case cases[] = {
        {INT32_MAX, INT32_MAX, INT32_MAX, 0.0},
        {INT32_MIN, INT32_MIN, INT32_MIN, 0.0},
        {-2139095041, -2139095041, -2139095041, 0.0},
        // The mean -0.5 truncates to 0; the deviations are 2^31 - 1 and 2^31.
        {INT32_MAX, INT32_MIN, 0, 2147483647.5},
        {INT32_MAX, INT32_MAX - 2, INT32_MAX - 1, 1.0},
    };
    TMeasureState state;
    TMeasureData& data = state.data;
    data.ad_dnum = 1024;
    for (const Case& c : cases) {
        for (int32_t i = 0; i < data.ad_dnum; ++i)
            data.codes[i] = i % 2 == 0 ? c.even : c.odd;
        int32_t mean = 0;
        const float deviation = CodeDeviation(data, mean);
        EXPECT_EQ(mean, c.mean) << c.even << " " << c.odd;
        EXPECT_EQ(deviation, static_cast<float>(c.deviation)) << c.even << " " << c.odd;
    }
}

// Two data files that differ only in their first code, -2139095040 and -2139095041, read
// through the data-load path with the rectangular window: that first sample weighs in fully.
// With the distance from mid-scale wrapped in 32 bits they read 0.485 and 0.487 Vrms; both
// codes are about -640 V, and the same float, so the files now read alike.
TEST(DataSetOperations, FilesWhoseFirstCodesStraddleTheWrapReadAlike)
{
    test::TempFolder folder;
    QString readouts[2];
    const int32_t firstCodes[2] = {-2139095040, -2139095041};
    for (int file = 0; file < 2; ++file) {
        TMeasureState written;
        written.settings.whichWindowFunc = 0;
        written.data.ad_dnum = 1024;
        for (int32_t i = 0; i < 1024; ++i)
            written.data.codes[i] =
                kMidScaleCode +
                static_cast<int32_t>(std::lround(1.0e6 * std::sin(2.0 * M_PI * 8.0 * i / 1024.0)));
        written.data.codes[0] = firstCodes[file];
        ConvertToVolts(written.data, written.adSettings);
        AutoSaveSettings target;
        target.DataFileName = folder.path(QStringLiteral("first%1.DTA").arg(file));
        const TmyFile files;
        ASSERT_TRUE(files.SaveDataFile(QString::fromLatin1(kDataFileIdentity), written.adSettings,
                                       written.data, written.settings, target));

        TMeasureState loaded;
        const TmyFFT fft(loaded.settings);
        ASSERT_TRUE(LoadDataSet(target.DataFileName, LoadTarget::Measurement, loaded, files, fft));
        EXPECT_EQ(loaded.data.codes[0], firstCodes[file]);
        EXPECT_LT(loaded.data.volts[0], -600.0f);
        const float rms = SpectrumRms(loaded.data.spectrum, loaded.data.ad_dnum / 2);
        readouts[file] = RmsReadout(rms).number + RmsReadout(rms).unit;
    }
    EXPECT_EQ(readouts[0], readouts[1]);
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

// A data file whose path holds a line break (or a character code page 932 lacks) loads, but
// does not become the file in use: the settings file records that name on one line, and it
// would come back as another file.
TEST(DataSetOperations, AFileWhoseNameTheSettingsCannotHoldLoadsWithoutBecomingTheFileInUse)
{
    test::TempFolder folder;
    TMeasureState written;
    written.data.ad_dnum = 1024;
    for (int32_t i = 0; i < 1024; ++i)
        written.data.codes[i] = kMidScaleCode + (i % 7) * 1000;
    ConvertToVolts(written.data, written.adSettings);
    AutoSaveSettings target;
    target.DataFileName = folder.path(QStringLiteral("plain.DTA"));
    const TmyFile files;
    ASSERT_TRUE(files.SaveDataFile(QString::fromLatin1(kDataFileIdentity), written.adSettings,
                                   written.data, written.settings, target));
    for (const QString& name : {QStringLiteral("line\nbreak.DTA"), QStringLiteral("Ü.DTA")}) {
        const QString path = folder.path(name);
        ASSERT_TRUE(QFile::copy(target.DataFileName, path));
        TMeasureState loaded;
        loaded.autoSave.DataFileName = folder.path(QStringLiteral("in-use.DTA"));
        const TmyFFT fft(loaded.settings);
        ASSERT_TRUE(LoadDataSet(path, LoadTarget::Measurement, loaded, files, fft));
        EXPECT_TRUE(loaded.dataPresent);
        EXPECT_EQ(loaded.dataFileOfData, path);
        EXPECT_EQ(loaded.autoSave.DataFileName, folder.path(QStringLiteral("in-use.DTA")));
    }
}

} // namespace
} // namespace korvex
