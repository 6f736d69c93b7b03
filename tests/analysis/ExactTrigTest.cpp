// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/ExactTrig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace korvex {
namespace {

// The angles where a fast evaluation is most easily wrong: those the windows and tables use,
// the floats next to every multiple of π/4 up to 64 (where the reduced argument or the result
// is tiny), and a random spread over the whole range.
std::vector<float> HardAngles()
{
    std::vector<float> angles;
    for (int32_t n = 1024; n <= 262144; n *= 4) {
        for (int32_t i = 0; i < n; ++i) {
            const float b = (static_cast<float>(i) + 0.5f - static_cast<float>(n) / 2.0f) /
                            static_cast<float>(n);
            angles.push_back(6.2831855f * (static_cast<float>(i) + 0.5f) / static_cast<float>(n));
            angles.push_back(12.566371f * b);
        }
    }
    for (int32_t k = -82; k <= 82; ++k) {
        float x = static_cast<float>(k * M_PI / 4.0);
        for (int32_t step = 0; step < 64; ++step)
            x = std::nextafter(x, -100.0f);
        for (int32_t step = 0; step < 128; ++step) {
            angles.push_back(x);
            x = std::nextafter(x, 100.0f);
        }
    }
    std::mt19937 generator(11);
    std::uniform_real_distribution<float> uniform(-64.0f, 64.0f);
    for (int32_t i = 0; i < 1000000; ++i)
        angles.push_back(uniform(generator));
    return angles;
}

TEST(ExactTrig, GivesTheLibrarysValuesRoundedToSinglePrecision)
{
    const std::vector<float> angles = HardAngles();
    const auto count = static_cast<int32_t>(angles.size());
    std::vector<float> cosines(angles.size());
    std::vector<float> sines(angles.size());
    CosinesOf(angles.data(), count, cosines.data());
    SinesOf(angles.data(), count, sines.data());
    for (int32_t i = 0; i < count; ++i) {
        const auto cosine = static_cast<float>(std::cos(static_cast<double>(angles[i])));
        const auto sine = static_cast<float>(std::sin(static_cast<double>(angles[i])));
        ASSERT_EQ(std::memcmp(&cosines[i], &cosine, sizeof cosine), 0) << "cos " << angles[i];
        ASSERT_EQ(std::memcmp(&sines[i], &sine, sizeof sine), 0) << "sin " << angles[i];
    }
}

// The output may be the array of angles itself, and any count works, none included.
TEST(ExactTrig, InPlaceAndAnyCount)
{
    for (int32_t count : {0, 1, 255, 256, 257, 1000}) {
        std::vector<float> angles(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            angles[i] = 0.01f * static_cast<float>(i) - 3.0f;
        std::vector<float> expected(angles.size());
        CosinesOf(angles.data(), count, expected.data());
        CosinesOf(angles.data(), count, angles.data());
        EXPECT_EQ(angles, expected) << "count " << count;
    }
}

} // namespace
} // namespace korvex
