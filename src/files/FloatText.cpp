// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FloatText.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

// The data file holds up to 262144 voltages; the C library's "%.15G" takes several times
// longer than the rest of a save. A float has only 24 significant bits, so its exact value
// times a 128-bit power of ten gives the 15 rounded digits directly. Only values whose
// exact value lies within the product's tiny error of a rounding tie (true ties such as
// 2^-22 = 2.384185791015625E-7 among them) go through the exact library conversion.

namespace korvex {
namespace {

using u128 = unsigned __int128;

constexpr uint64_t kLowest15Digits = 100000000000000;       // 10^14
constexpr uint64_t kPastHighest15Digits = 1000000000000000; // 10^15

// A value rounded to 15 significant digits: value = digits * 10^(exponent - 14), with
// 10^14 <= digits < 10^15.
struct Rounded
{
    uint64_t digits;
    int exponent;
};

// 10^q as a 128-bit mantissa with its top bit set, truncated (never above the exact value):
// 10^q ~ (hi * 2^64 + lo) * 2^binaryExponent.
struct PowerOfTen
{
    uint64_t hi;
    uint64_t lo;
    int binaryExponent;
};

// Scaling a float to 15 integer digits takes 10^(14 - E) for decimal exponents E from -45
// (the smallest subnormal, 1.4E-45) to 38 (3.4E38), and one below for a corrected estimate.
constexpr int kMinPower = -25;
constexpr int kMaxPower = 59;

constexpr int bitLength(u128 x)
{
    int length = 0;
    for (; x != 0; x >>= 1)
        ++length;
    return length;
}

constexpr PowerOfTen powerOfTen(int q)
{
    if (q >= 0) {
        // 10^q = 5^q * 2^q; 5^59 needs three 64-bit words.
        u128 low = 1;
        uint64_t high = 0;
        for (int i = 0; i < q; ++i) {
            const u128 lowWord = static_cast<uint64_t>(low) * u128{5};
            const u128 midWord = static_cast<uint64_t>(low >> 64) * u128{5} + (lowWord >> 64);
            high = high * 5 + static_cast<uint64_t>(midWord >> 64);
            low = (midWord << 64) | static_cast<uint64_t>(lowWord);
        }
        const int bits = high != 0 ? 128 + bitLength(high) : bitLength(low);
        const int shift = bits - 128;
        const u128 top =
            shift > 0 ? (static_cast<u128>(high) << (128 - shift)) | (low >> shift) : low << -shift;
        return {static_cast<uint64_t>(top >> 64), static_cast<uint64_t>(top), q + shift};
    }
    // 10^q = 2^q / 5^-q; 2^k / 5^-q by binary long division, k chosen for a 128-bit quotient.
    uint64_t fivePower = 1;
    for (int i = 0; i < -q; ++i)
        fivePower *= 5;
    const int k = 127 + bitLength(fivePower);
    u128 quotient = 0;
    uint64_t remainder = 0;
    for (int bit = k; bit >= 0; --bit) {
        remainder = remainder * 2 + (bit == k ? 1 : 0);
        quotient <<= 1;
        if (remainder >= fivePower) {
            remainder -= fivePower;
            quotient |= 1;
        }
    }
    return {static_cast<uint64_t>(quotient >> 64), static_cast<uint64_t>(quotient), q - k};
}

constexpr std::array<PowerOfTen, kMaxPower - kMinPower + 1> makePowersOfTen()
{
    std::array<PowerOfTen, kMaxPower - kMinPower + 1> table{};
    for (int q = kMinPower; q <= kMaxPower; ++q)
        table[static_cast<size_t>(q - kMinPower)] = powerOfTen(q);
    return table;
}

constexpr auto kPowersOfTen = makePowersOfTen();

static_assert(kPowersOfTen[-kMinPower].hi == uint64_t{1} << 63 &&
                  kPowersOfTen[-kMinPower].lo == 0 &&
                  kPowersOfTen[-kMinPower].binaryExponent == -127,
              "10^0 is 2^127 * 2^-127");

// floor(e * log10(2)); 78913 / 2^18 is close enough for |e| <= 200, the float range.
constexpr int floorLog10Pow2(int e)
{
    const int scaled = e * 78913;
    return scaled >= 0 ? scaled >> 18 : -((-scaled + (1 << 18) - 1) >> 18);
}

// mantissa * 2^binaryExponent * 10^(14 - decimalExponent) as an integer part and a 64-bit
// fraction. The result is never above the exact product and less than 2 units of 2^-64
// below it: the table's truncation costs under 2^-12 units, the final shift under one.
void scaleToDigits(uint32_t mantissa, int binaryExponent, int decimalExponent, uint64_t& integer,
                   uint64_t& fraction)
{
    const PowerOfTen& power = kPowersOfTen[static_cast<size_t>(14 - decimalExponent - kMinPower)];
    const u128 low = static_cast<u128>(mantissa) * power.lo;
    const u128 high = static_cast<u128>(mantissa) * power.hi + static_cast<uint64_t>(low >> 64);
    // The product has 127 + bits(mantissa) bits, the scaled value about 50 + 64: the shift
    // lies between 13 and 42.
    const int shift = -(binaryExponent + power.binaryExponent + 64);
    const u128 scaled = (high << (64 - shift)) | (static_cast<uint64_t>(low) >> shift);
    integer = static_cast<uint64_t>(scaled >> 64);
    fraction = static_cast<uint64_t>(scaled);
}

// Rounds mantissa * 2^binaryExponent (mantissa > 0, below 2^24) to 15 digits; false when the
// value is too close to a tie to decide from the 128-bit product.
bool roundFast(uint32_t mantissa, int binaryExponent, Rounded& rounded)
{
    const int topBit = 31 - __builtin_clz(mantissa);
    // The value lies in [2^t, 2^(t+1)): its decimal exponent is this estimate or one more.
    int decimalExponent = floorLog10Pow2(topBit + binaryExponent);
    uint64_t integer = 0;
    uint64_t fraction = 0;
    scaleToDigits(mantissa, binaryExponent, decimalExponent, integer, fraction);
    if (integer >= kPastHighest15Digits) {
        ++decimalExponent;
        scaleToDigits(mantissa, binaryExponent, decimalExponent, integer, fraction);
    }
    if (integer < kLowest15Digits || integer >= kPastHighest15Digits)
        return false;

    // The exact fraction lies less than 2 units above the computed one. Past that window
    // around a half, the top bit of the fraction says whether to round up: an addition rather
    // than a branch, as the digits follow no pattern a processor could predict.
    constexpr uint64_t kHalf = uint64_t{1} << 63;
    if (fraction - (kHalf - 2) <= 2)
        return false;
    integer += fraction >> 63;
    if (integer == kPastHighest15Digits) {
        integer = kLowest15Digits;
        ++decimalExponent;
    }
    rounded = {integer, decimalExponent};
    return true;
}

// The exact conversion of the standard library for the rare values next to a tie.
Rounded roundExact(double magnitude)
{
    // "d.dddddddddddddde-XX"
    char text[32];
    const char* end =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 14).ptr;
    uint64_t digits = static_cast<uint64_t>(text[0] - '0');
    for (int i = 2; i < 16; ++i)
        digits = digits * 10 + static_cast<uint64_t>(text[i] - '0');
    const char* exponentText = text + 17;
    if (*exponentText == '+')
        ++exponentText;
    int exponent = 0;
    std::from_chars(exponentText, end, exponent);
    return {digits, exponent};
}

constexpr uint64_t kEveryByte = 0x0101010101010101;

// The eight decimal digits of value (below 10^8, with leading zeros) as the digit values
// 0 .. 9 in the bytes of a little-endian word, the most significant digit in the first byte:
// the value is split into halves of four digits, then pairs, then single digits, each lane
// at once. The quotients by 100 and 10 are taken as products with 5243 / 2^19 and
// 103 / 2^10, exact for lanes below 10000 and 100.
uint64_t eightDigitValues(uint32_t value)
{
    const uint64_t halves = value / 10000 | static_cast<uint64_t>(value % 10000) << 32;
    const uint64_t hundreds = ((halves * 5243) >> 19) & 0x0000007F0000007F;
    const uint64_t pairs = hundreds | (halves - hundreds * 100) << 16;
    const uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000F;
    return tens | (pairs - tens * 10) << 8;
}

// The 15 digits in the first 15 bytes, as digit values (0 .. 9), the last byte zero.
u128 fifteenDigitValues(uint64_t digits)
{
    const auto high = static_cast<uint32_t>(digits / 100000000); // 7 digits
    const auto low = static_cast<uint32_t>(digits % 100000000);  // 8 digits
    // The eight bytes of `high` start with the zero in front of its seven digits.
    return (eightDigitValues(high) >> 8 | static_cast<u128>(eightDigitValues(low)) << 56);
}

// How many digits are left when the trailing zeros are dropped; the first digit is never 0.
int significantCount(u128 values)
{
    const auto high = static_cast<uint64_t>(values >> 64);
    const auto low = static_cast<uint64_t>(values);
    return high != 0 ? 8 + (63 - __builtin_clzll(high)) / 8 + 1
                     : (63 - __builtin_clzll(low)) / 8 + 1;
}

// The characters moved up one place from `position` (0 .. 15) on, with a point in the gap.
u128 withPoint(u128 text, int position)
{
    const u128 before = (static_cast<u128>(1) << (8 * position)) - 1;
    return (text & before) | (text & ~before) << 8 | static_cast<u128>('.') << (8 * position);
}

char* copyText(char* out, const char* text, int count)
{
    std::memcpy(out, text, static_cast<size_t>(count));
    return out + count;
}

// Writes the sixteen characters of `text` at once and returns out + count: the characters
// past the count are left for what follows to overwrite.
char* storeText(char* out, u128 text, int count)
{
    std::memcpy(out, &text, sizeof text);
    return out + count;
}

// Needs 22 bytes of room from out; returns the end of the text.
char* writeRounded(char* out, const Rounded& rounded)
{
    const u128 values = fifteenDigitValues(rounded.digits);
    const int count = significantCount(values);
    const u128 digits = values + static_cast<u128>(0x30 * kEveryByte) * ((u128{1} << 64) + 1);

    const int exponent = rounded.exponent;
    if (exponent >= 0 && exponent < 15) {
        const int whole = exponent + 1;
        if (count > whole)
            return storeText(out, withPoint(digits, whole), count + 1);
        return storeText(out, digits, whole);
    }
    if (exponent >= -4 && exponent < 0) {
        copyText(out, "0.000", 5);
        return storeText(out + 1 - exponent, digits, count);
    }
    out = count > 1 ? storeText(out, withPoint(digits, 1), count + 1) : storeText(out, digits, 1);
    *out++ = 'E';
    if (exponent < 0)
        *out++ = '-';
    return std::to_chars(out, out + 2, exponent < 0 ? -exponent : exponent).ptr;
}

} // namespace

char* WriteFloatText(char* out, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 31) != 0;
    const uint32_t biasedExponent = (bits >> 23) & 0xFF;
    const uint32_t fractionBits = bits & 0x7FFFFF;

    if (biasedExponent == 0xFF) {
        if (fractionBits != 0)
            return copyText(out, "NAN", 3);
        return negative ? copyText(out, "-INF", 4) : copyText(out, "INF", 3);
    }
    if (biasedExponent == 0 && fractionBits == 0) {
        *out++ = '0';
        return out;
    }
    // The sign without a branch: in a data file the signs follow no predictable pattern.
    *out = '-';
    out += negative ? 1 : 0;
    const uint32_t mantissa = biasedExponent == 0 ? fractionBits : fractionBits | (1u << 23);
    const int binaryExponent = (biasedExponent == 0 ? 1 : static_cast<int>(biasedExponent)) - 150;
    Rounded rounded{};
    if (!roundFast(mantissa, binaryExponent, rounded))
        rounded = roundExact(negative ? -static_cast<double>(value) : static_cast<double>(value));
    return writeRounded(out, rounded);
}

} // namespace korvex
