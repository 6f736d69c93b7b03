// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

// A data file holds up to 262144 sample lines, so these parsers are on the load's hot path:
// each takes its text in one pass. A decimal whose significand fits in 53 bits and whose
// decimal exponent lies within 0 .. 22 in size is one exact double times or divided by an
// exact power of ten, a single correctly rounded operation; every other decimal goes
// through the standard library's exact conversion.

namespace korvex {
namespace {

// The digit's value, or a value above 9 for any other character.
unsigned digitValue(char c)
{
    return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
}

constexpr int kMaxExactPower = 22; // 10^22 is the largest power of ten a double holds exactly
constexpr uint64_t kMaxExactSignificand = uint64_t{1} << 53;
constexpr int kMaxSignificandDigits = 19; // always below 2^64
// Exponents beyond this are far outside the double range; the exact conversion sees the text.
constexpr int64_t kExponentLimit = 100000;

constexpr std::array<double, kMaxExactPower + 1> makeExactPowers()
{
    std::array<double, kMaxExactPower + 1> powers{};
    double power = 1.0;
    for (double& entry : powers) {
        entry = power;
        power *= 10.0;
    }
    return powers;
}

constexpr auto kExactPowers = makeExactPowers();

// The digits of a decimal number after its sign, checked for shape ("1", "1.", ".5",
// "2.5E-3"; no blanks, no infinities) and gathered for the quick conversion:
// value = significand * 10^exponent, unless there were too many digits to keep.
struct DecimalDigits
{
    uint64_t significand = 0;
    int64_t exponent = 0;
    bool kept = true;
};

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "digit words are read little-endian");

constexpr uint64_t kEveryByte = 0x0101010101010101;

constexpr std::array<uint64_t, 9> kIntegerPowers = {1,      10,      100,      1000,     10000,
                                                    100000, 1000000, 10000000, 100000000};

// How many of a little-endian word's characters, from the first, are digits (0 .. 8). A
// byte is a digit when its high half is 3, also after adding 6; a carry out of a byte that
// is no digit can only spoil the bytes after it, which are not counted.
int leadingDigits(uint64_t word)
{
    constexpr uint64_t kHighHalves = 0xF0 * kEveryByte;
    constexpr uint64_t kThrees = 0x30 * kEveryByte;
    const uint64_t notDigits =
        ((word & kHighHalves) ^ kThrees) | (((word + 0x06 * kEveryByte) & kHighHalves) ^ kThrees);
    return notDigits == 0 ? 8 : __builtin_ctzll(notDigits) / 8;
}

// The number the first `count` (1 .. 8) characters of a little-endian word stand for, all
// digits, the first the most significant. The digits are moved to the top of the word with
// zeros before them; then pairs, groups of four and all eight are combined in the word's
// lanes, one multiplication a step. Subtracting '0' borrows only into the bytes after a
// character that is no digit, and those are shifted out.
uint64_t digitsValue(uint64_t word, int count)
{
    word = (word - 0x30 * kEveryByte) << (8 * (8 - count));
    word = (word * 10 + (word >> 8)) & 0x00FF00FF00FF00FF;
    word = (word * 100 + (word >> 16)) & 0x0000FFFF0000FFFF;
    return (word * 10000 + (word >> 32)) & 0xFFFFFFFF;
}

uint64_t loadWord(const char* p)
{
    uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Appends the digits from p on to `significand` and returns where they end; past 19 digits
// the significand wraps, so callers count the digits they took. The digits are taken eight
// characters at a time; the last few characters of the text [first, end) are read as the
// word that ends the text, shifted down.
const char* readDigits(const char* first, const char* p, const char* end, uint64_t& significand)
{
    uint64_t value = significand; // kept in a register, not written back at every digit
    while (end - p > 8) {
        const uint64_t word = loadWord(p);
        const int count = leadingDigits(word);
        if (count == 0)
            break;
        value = value * kIntegerPowers[static_cast<size_t>(count)] + digitsValue(word, count);
        p += count;
        if (count < 8) {
            significand = value;
            return p;
        }
    }
    const std::ptrdiff_t left = end - p;
    if (left > 0 && left <= 8 && end - first >= 8) {
        // The bytes past the end become zeros, which are no digits.
        const uint64_t word = loadWord(end - 8) >> (8 * (8 - left));
        const int count = leadingDigits(word);
        if (count > 0) {
            value = value * kIntegerPowers[static_cast<size_t>(count)] + digitsValue(word, count);
            p += count;
        }
    } else {
        for (unsigned digit = 0; p != end && (digit = digitValue(*p)) <= 9; ++p)
            value = value * 10 + digit;
    }
    significand = value;
    return p;
}

// Zeros before the first significant digit are counted too: the writer's texts have at most
// 19 digits in all, and longer ones take the exact conversion.
bool readDecimalDigits(const char* p, const char* end, DecimalDigits& number)
{
    const char* const first = p;
    if (end - p >= 2 && p[0] == '0' && p[1] == '.')
        ++p; // the "0." of a value below 1 adds nothing to the significand
    else
        p = readDigits(first, p, end, number.significand);
    bool anyDigit = p != first;
    int64_t digits = p - first;
    if (p != end && *p == '.') {
        const char* const fractionStart = ++p;
        p = readDigits(first, p, end, number.significand);
        digits += p - fractionStart;
        number.exponent = -(p - fractionStart);
        anyDigit = anyDigit || p != fractionStart;
    }
    if (!anyDigit)
        return false;
    number.kept = digits <= kMaxSignificandDigits;
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negative = false;
        if (p != end && (*p == '+' || *p == '-')) {
            negative = *p == '-';
            ++p;
        }
        if (p == end || digitValue(*p) > 9)
            return false;
        int64_t exponent = 0;
        for (unsigned digit = 0; p != end && (digit = digitValue(*p)) <= 9; ++p) {
            if (exponent < kExponentLimit)
                exponent = exponent * 10 + digit;
            else
                number.kept = false;
        }
        number.exponent += negative ? -exponent : exponent;
    }
    return p == end;
}

} // namespace

bool ParseInteger(std::string_view text, int32_t& value)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p == end)
        return false;
    while (p != end && *p == '0')
        ++p;
    // Ten digits hold every 32-bit value; longer texts are refused whatever they contain.
    if (end - p > 10)
        return false;
    uint64_t magnitude = 0;
    for (; p != end; ++p) {
        const unsigned digit = digitValue(*p);
        if (digit > 9)
            return false;
        magnitude = magnitude * 10 + digit;
    }
    const uint64_t limit = uint64_t{std::numeric_limits<int32_t>::max()} + (negative ? 1 : 0);
    if (magnitude > limit)
        return false;
    value = static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude)
                                          : static_cast<int64_t>(magnitude));
    return true;
}

bool ParseDecimal(std::string_view text, double& value)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char first = begin != end ? *begin : '\0';
    const bool negative = first == '-';
    const char* const numberStart = begin + ((first == '+') | negative); // no branch on the sign
    DecimalDigits number;
    if (!readDecimalDigits(numberStart, end, number))
        return false;

    double magnitude = 0.0;
    if (number.kept && number.significand <= kMaxExactSignificand &&
        number.exponent >= -kMaxExactPower && number.exponent <= kMaxExactPower) {
        const auto significand = static_cast<double>(number.significand);
        magnitude = number.exponent >= 0
                        ? significand * kExactPowers[static_cast<size_t>(number.exponent)]
                        : significand / kExactPowers[static_cast<size_t>(-number.exponent)];
    } else {
        const auto result =
            std::from_chars(numberStart, end, magnitude, std::chars_format::general);
        if (result.ec != std::errc() || result.ptr != end)
            return false;
    }
    // The sign goes into the sign bit rather than through a branch: in a data file the
    // voltages' signs follow no pattern a processor could predict. The magnitude's sign bit
    // is clear, so this is the negation.
    uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    bits |= static_cast<uint64_t>(negative) << 63;
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

bool ParseSingle(std::string_view text, float& value)
{
    double number = 0.0;
    if (!ParseDecimal(text, number))
        return false;
    const auto single = static_cast<float>(number);
    if (!std::isfinite(single))
        return false;
    value = single;
    return true;
}

namespace {

// Where the digits from p end: eight characters at a time while eight remain.
const char* skipDigits(const char* p, const char* end)
{
    while (end - p >= 8) {
        const int count = leadingDigits(loadWord(p));
        p += count;
        if (count < 8)
            return p;
    }
    while (p != end && digitValue(*p) <= 9)
        ++p;
    return p;
}

// The sample line's code, then `voltsTaken` on the text after the comma.
template <typename VoltsTaken>
bool ParseSampleLine(std::string_view line, int32_t& code, VoltsTaken voltsTaken)
{
    // The usual line has a code of at most eight digits: when the characters after the sign
    // are those digits and the comma, the code is read from them at once.
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    const char first = begin != end ? *begin : '\0';
    const bool negative = first == '-';
    const char* const digits = begin + ((first == '+') | negative);
    if (end - digits > 8) {
        const uint64_t word = loadWord(digits);
        const int count = leadingDigits(word);
        if (count > 0 && digits[count] == ',') {
            const auto magnitude = static_cast<int32_t>(digitsValue(word, count));
            if (!voltsTaken(std::string_view(digits + count + 1,
                                             static_cast<size_t>(end - digits - count - 1))))
                return false;
            code = negative ? -magnitude : magnitude;
            return true;
        }
    }
    const size_t comma = line.find(',');
    return comma != std::string_view::npos && ParseInteger(line.substr(0, comma), code) &&
           voltsTaken(line.substr(comma + 1));
}

} // namespace

bool IsSingleText(std::string_view text)
{
    // The shape as readDecimalDigits takes it, and the place of the first significant digit;
    // no digit's value is needed.
    const char* p = text.data();
    const char* const end = p + text.size();
    if (p != end && (*p == '+' || *p == '-'))
        ++p;
    const char* const integerStart = p;
    p = skipDigits(p, end);
    const char* const integerEnd = p;
    const char* fractionStart = p;
    if (p != end && *p == '.') {
        fractionStart = ++p;
        p = skipDigits(p, end);
    }
    const char* const fractionEnd = p;
    if (integerEnd == integerStart && fractionEnd == fractionStart)
        return false;
    int64_t exponent = 0;
    bool exponentKept = true;
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negative = false;
        if (p != end && (*p == '+' || *p == '-'))
            negative = *p++ == '-';
        if (p == end || digitValue(*p) > 9)
            return false;
        for (; p != end && digitValue(*p) <= 9; ++p) {
            if (exponent < kExponentLimit)
                exponent = exponent * 10 + digitValue(*p);
            else
                exponentKept = false;
        }
        exponent = negative ? -exponent : exponent;
    }
    if (p != end)
        return false;

    // The first significant digit: the value lies in [10^(place - 1), 10^place).
    const char* first = integerStart;
    while (first != integerEnd && *first == '0')
        ++first;
    int64_t place = integerEnd - first;
    if (first == integerEnd) {
        first = fractionStart;
        while (first != fractionEnd && *first == '0')
            ++first;
        if (first == fractionEnd)
            return true; // zero
        place = -(first - fractionStart);
    }
    if (exponentKept) {
        // From 10^-307 to 10^38 the value lies far inside the double range and below the
        // single-precision limit (3.4·10^38), from 10^39 on beyond that limit. Values that
        // vanish in double precision are refused by the conversion and go to it.
        place += exponent;
        if (place >= -306 && place <= 38)
            return true;
        if (place >= 40)
            return false;
    }
    float value = 0.0f;
    return ParseSingle(text, value);
}

bool ParseCodeAndVolts(std::string_view line, int32_t& code, float& volts)
{
    return ParseSampleLine(line, code,
                           [&volts](std::string_view text) { return ParseSingle(text, volts); });
}

bool ParseCodeCheckingVolts(std::string_view line, int32_t& code)
{
    return ParseSampleLine(line, code, IsSingleText);
}

} // namespace korvex
