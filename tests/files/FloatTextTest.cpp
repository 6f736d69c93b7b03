// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FloatText.h"
#include "core/TextFunctions.h"
#include "files/PictureText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale.h>
#include <random>
#include <string>

namespace korvex {
namespace {

std::string floatText(float value)
{
    char text[kMaxFloatTextLength];
    return std::string(text, WriteFloatText(text, value));
}

// The C library's "%.15G" in the C locale, its exponent rewritten without "+" and without
// leading zeros ("E-05" -> "E-5", "E+38" -> "E38").
std::string referenceText(float value)
{
    const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    const locale_t previous = uselocale(cLocale);
    char text[64];
    std::snprintf(text, sizeof text, "%.15G", static_cast<double>(value));
    uselocale(previous);
    freelocale(cLocale);

    std::string result(text);
    const size_t e = result.find('E');
    if (e == std::string::npos)
        return result;
    const bool negative = result[e + 1] == '-';
    size_t digits = e + 2;
    while (digits + 1 < result.size() && result[digits] == '0')
        ++digits;
    return result.substr(0, e + 1) + (negative ? "-" : "") + result.substr(digits);
}

float floatFromBits(uint32_t bits)
{
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST(FloatText, WritesTheFileExamples)
{
    const struct
    {
        float value;
        const char* text;
    } examples[] = {
        {0.0033950808f, "0.00339508079923689"},
        {7.59959293645807E-5f, "7.59959293645807E-5"},
        {3.0517578125E-5f, "3.0517578125E-5"},
        {0.00005f, "4.99999987368938E-5"},
        {30.517578125f, "30.517578125"},
        {0.0001220703125f, "0.0001220703125"},
        {0.1f, "0.100000001490116"},
        {3.2E-5f, "3.19999999192078E-5"},
        {8400000.0f, "8400000"},
        {-2.5f, "-2.5"},
        {1.0f, "1"},
        {0.0001f, "9.99999974737875E-5"},
        {1e15f, "999999986991104"},                     // still below 10^15: fixed
        {1e16f, "1.00000002725642E16"},                 // positive exponents have no sign
        {std::ldexp(1.0f, -22), "2.38418579101562E-7"}, // a true tie, rounded to even
        {std::numeric_limits<float>::denorm_min(), "1.40129846432482E-45"},
        {std::numeric_limits<float>::max(), "3.40282346638529E38"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {std::numeric_limits<float>::infinity(), "INF"},
        {-std::numeric_limits<float>::infinity(), "-INF"},
        {std::numeric_limits<float>::quiet_NaN(), "NAN"},
    };
    for (const auto& example : examples)
        EXPECT_EQ(floatText(example.value), example.text) << example.text;
}

TEST(FloatText, TheFixedRangeEndsAtTheRoundedExponent)
{
    // 0.0001 itself is fixed, and so is a value just below that rounds up to it.
    EXPECT_EQ(floatText(floatFromBits(0x38D1B717)), referenceText(floatFromBits(0x38D1B717)));
    EXPECT_EQ(floatText(0.00048828125f), "0.00048828125");
    EXPECT_EQ(floatText(999999.9375f), "999999.9375");
}

TEST(FloatText, MatchesTheCLibraryOnRandomAndEdgeValues)
{
    std::mt19937 random(20240611);
    int compared = 0;
    auto compare = [&compared](float value) {
        if (std::isnan(value) || value == 0.0f)
            return;
        ++compared;
        ASSERT_EQ(floatText(value), referenceText(value)) << std::hexfloat << value;
    };
    // Any bit pattern: every exponent and sign, subnormals included.
    for (int i = 0; i < 400000; ++i)
        compare(floatFromBits(random()));
    // Voltages as the unit delivers them: code offsets times the converter's step.
    std::uniform_int_distribution<int32_t> code(-8388608, 8388607);
    for (int i = 0; i < 100000; ++i)
        compare(static_cast<float>(code(random)) * (2.5f / 8388608.0f));
    // Powers of two (short exact expansions, true ties among them) and their neighbours.
    for (int e = -149; e <= 127; ++e) {
        const float power = std::ldexp(1.0f, e);
        compare(power);
        compare(std::nextafter(power, 0.0f));
        compare(std::nextafter(power, 1e38f));
        compare(-power * 3.0f);
    }
    // Both sides of every power of ten, where the decimal exponent changes.
    for (int e = -45; e <= 38; ++e) {
        float below = static_cast<float>(std::pow(10.0, e));
        float above = below;
        compare(below);
        for (int i = 0; i < 4; ++i) {
            compare(below = std::nextafter(below, 0.0f));
            compare(above = std::nextafter(above, 1e38f));
        }
    }
    EXPECT_GT(compared, 500000);
}

std::string thousandths(double value)
{
    char text[kMaxThousandthsTextLength];
    return std::string(text, WriteThousandths(text, value));
}

TEST(Thousandths, MatchesThePictureFormatter)
{
    std::mt19937 random(7);
    auto compare = [](double value) {
        ASSERT_EQ(QString::fromStdString(thousandths(value)), FormatPicture(value, 3))
            << std::hexfloat << value;
    };
    // Every frequency of the largest spectrum at 31250 samples per second; k = 32 + 64 j
    // gives exact ties (976.5625), which round away from zero.
    const auto step = static_cast<double>(31250.0f / 1024.0f);
    for (int k = 1; k <= 131071; ++k)
        compare(k * step);
    EXPECT_EQ(thousandths(32 * step), "976.563");
    EXPECT_EQ(thousandths(0.0625), "0.063");
    EXPECT_EQ(thousandths(1.0005), "1.000"); // just below the tie in binary
    std::uniform_real_distribution<double> exponent(-12.0, 16.0);
    for (int i = 0; i < 100000; ++i)
        compare(std::pow(10.0, exponent(random)));
    for (const double value : {0.0, -0.0, 0.0004999, 0.0005, 1e-300, 5e-324, 1125899906842623.0,
                               1125899906842624.0, 1e20, 1e300, -1.5, -0.0004})
        compare(value);
}

} // namespace
} // namespace korvex
