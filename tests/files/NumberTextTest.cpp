// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/NumberText.h"
#include "files/FloatText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

// The quick parsers against the plain way: the shape checked character class by character
// class, then the standard library's exact conversion of the whole text. Every text must be
// taken or refused alike, and taken to the same bits.

namespace korvex {
namespace {

// Only ASCII digits count, so a non-ASCII digit such as "١" or any byte of 0x80 and above is
// refused.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Returns the index of the first non-digit at or after pos, or the text's length if there is none.
size_t skipDigits(const std::string& text, size_t pos)
{
    while (pos < text.size() && isDigit(text[pos]))
        ++pos;
    return pos;
}

// The shape is an optional sign followed by one or more digits. Leading zeros are allowed, so
// "00000000002147483647" is taken.
bool referenceInteger(const std::string& text, int32_t& value)
{
    size_t pos = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
    // This refuses "", "-" and "+" alone, and any text with a non-digit after the sign, such as "
    // 1" or "0x10".
    if (pos == text.size() || skipDigits(text, pos) != text.size())
        return false;
    int64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        magnitude = magnitude * 10 + (text[pos] - '0');
        // Stopping once the magnitude passes 2^31 keeps int64 from overflowing however many digits
        // follow. For example, "4294967296" stops here on its last digit.
        if (magnitude > int64_t{1} << 31)
            return false;
    }
    // A magnitude of exactly 2^31 passes the loop. It is kept only with "-": "-2147483648" is
    // taken, while "2147483648" fails the next check.
    const int64_t signedValue = text[0] == '-' ? -magnitude : magnitude;
    if (signedValue > std::numeric_limits<int32_t>::max())
        return false;
    value = static_cast<int32_t>(signedValue);
    return true;
}

// The shape is checked first: an optional sign, digits with an optional point, at least one
// mantissa digit, then an optional exponent that needs a digit. So "1.", ".5" and "1e0" are taken,
// but ".", "1e", "inf" and "0x1p3" are refused.
bool referenceDecimal(const std::string& text, double& value)
{
    const size_t start = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
    size_t pos = skipDigits(text, start);
    bool anyDigit = pos > start;
    if (pos < text.size() && text[pos] == '.') {
        const size_t fractionEnd = skipDigits(text, pos + 1);
        anyDigit = anyDigit || fractionEnd > pos + 1;
        pos = fractionEnd;
    }
    if (!anyDigit)
        return false;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        size_t exponent = pos + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        pos = skipDigits(text, exponent);
        if (pos == exponent)
            return false;
    }
    if (pos != text.size())
        return false;
    double magnitude = 0.0;
    const char* last = text.data() + text.size();
    // The conversion starts after the sign because from_chars refuses a leading "+". Any error it
    // reports, such as "1e400" beyond double range, refuses the text.
    const auto result =
        std::from_chars(text.data() + start, last, magnitude, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != last)
        return false;
    // The sign is applied after conversion, so "-0" gives negative zero. Because bits are
    // compared, that sign must match too.
    value = start > 0 && text[0] == '-' ? -magnitude : magnitude;
    return true;
}

// Comparing bits rather than values tells -0.0 from 0.0. The unused high bytes stay zero for a
// float.
template <typename T> uint64_t bitsOf(T value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof value);
    return bits;
}

// Compares all three parsers with the reference on one text; returns false on a difference.
bool parsedAlike(const std::string& text)
{
    // Outputs start at 7 so that a parser writing its output while refusing a text differs from
    // the reference, which leaves its output untouched.
    int32_t integer = 7;
    int32_t expectedInteger = 7;
    const bool integerTaken = ParseInteger(text, integer);
    if (integerTaken != referenceInteger(text, expectedInteger) || integer != expectedInteger) {
        ADD_FAILURE() << "integer \"" << text << "\"";
        return false;
    }
    double decimal = 7.0;
    double expectedDecimal = 7.0;
    const bool decimalTaken = ParseDecimal(text, decimal);
    if (decimalTaken != referenceDecimal(text, expectedDecimal) ||
        bitsOf(decimal) != bitsOf(expectedDecimal)) {
        ADD_FAILURE() << "decimal \"" << text << "\"";
        return false;
    }
    float single = 7.0f;
    const bool singleTaken = ParseSingle(text, single);
    // The expected single is the exact double rounded to float. It is taken only when the decimal
    // is taken and the rounding stays finite: "1e39" becomes infinite and is refused, while
    // "1e-50" rounds to zero and is taken.
    const auto expectedSingle = static_cast<float>(expectedDecimal);
    const bool expectTaken = decimalTaken && std::isfinite(expectedSingle);
    if (singleTaken != expectTaken ||
        bitsOf(single) != bitsOf(expectTaken ? expectedSingle : 7.0f)) {
        ADD_FAILURE() << "single \"" << text << "\"";
        return false;
    }
    // IsSingleText must accept exactly the texts that ParseSingle takes.
    if (IsSingleText(text) != expectTaken) {
        ADD_FAILURE() << "checked single \"" << text << "\"";
        return false;
    }
    return true;
}

std::string floatText(float value)
{
    // WriteFloatText returns the length it wrote, and no terminator is needed.
    char text[kMaxFloatTextLength];
    return std::string(text, WriteFloatText(text, value));
}

TEST(NumberText, EdgeTextsAreTakenAsTheExactConversionTakesThem)
{
    // Forty zeros make texts longer than any short digit run, both before and after the
    // significant digit.
    const std::string zeros(40, '0');
    const std::vector<std::string> texts = {
        "", "+", "-", ".", "+.", "-.", "e", "1e", "1e+", "1e-", ".e5", "1.e5", "1.", ".5", "-.5",
        "+.5", "0", "-0", "+0", "-0.0", "0.000", "00000.0000", "0e99999999999999", "0e-99999999999",
        "1e+5", "1E5", "1E-5", "1e0", "1e-0", "1e00000000000000000000022", "inf", "INF", "-INF",
        "nan", "NAN", "infinity", "0x10", "0x1p3", " 1", "1 ", "1,0", "1.0x", "1..0", "1e5.0",
        "1e5e5", "--1", "+-1", "1-", "١", "12a", "a12",
        // characters that are no digits within and at the end of eight-character runs
        "123456789012a", "1234567.8901e5x", "0.12345678x", "0.1234567x", "12345678 ",
        "1234\xff"
        "5678901",
        "\xfa\xfa\xfa\xfa\xfa\xfa\xfa\xfa"
        "1",
        "12345678/", "12345678:", "0.1234567/", "0.1234567:", "123456781234567812345678",
        "1234567.", "12345678.12345678E1",
        // integer range
        "2147483647", "2147483648", "-2147483648", "-2147483649", "+2147483647", "4294967296",
        "99999999999", "00000000002147483647", "-00000000002147483648", "12345678901", "9999999999",
        "-9999999999", "18446744073709551616",
        // the exact powers of ten and just beyond
        "1e22", "1e23", "1e-22", "1e-23", "9007199254740992", "9007199254740993",
        "9007199254740992e22", "9007199254740993e-22", "123456789012345678", "1234567890123456789",
        "12345678901234567890", "0.1234567890123456789", "0.12345678901234567890", "1" + zeros,
        "0." + zeros + "1", zeros + "1e-22", "1" + zeros + "e-40",
        // single-precision range
        "3.40282346638529E38", "3.40282356779733E38", "3.4028235677973366e38",
        "3.40282366920938E38", "-3.5E38", "1e39", "1e400", "9.99999999999999E37", "1e38", "0.1e39",
        "0.01e40", "10e38", "99999999999999999999999999999999999999", "-0.000001e44", "0e400",
        "1e-306", "1e-307", "0.1e-306", "9e-308", "1e-400", "1e-50", "-1e-50",
        "1.40129846432482E-45", "7.00649232162409E-46", "7.0064923216240862e-46",
        "1.17549435082229E-38", "4.9e-324", "2.4e-324", "2.5e-324", "1.7976931348623157e308",
        "1.7976931348623159e308", "1e-5", "0.0001", "1E15", "999999999999999", "999999999999999.5",
        "0.100000001490116", "3.0517578125E-5", "2.38418579101562E-7", "2.384185791015625E-7"};
    // The result is ignored; each difference is already reported as its own failure.
    for (const std::string& text : texts)
        parsedAlike(text);
}

TEST(NumberText, RandomTextsAreTakenAsTheExactConversionTakesThem)
{
    // The fixed seed repeats the same texts on every run.
    std::mt19937_64 random(27);
    std::vector<std::string> texts;
    // The writer's own texts: random bit patterns cover every exponent, subnormals and the
    // specials; every binary exponent of a float is met with random fractions.
    for (int i = 0; i < 200000; ++i) {
        const auto bits = static_cast<uint32_t>(random());
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        // Random bits include NaN and infinity, so the writer's "NAN" and "INF" must be refused by
        // every parser.
        texts.push_back(floatText(value));
    }
    for (uint32_t exponent = 0; exponent <= 0xFF; ++exponent) {
        for (int i = 0; i < 64; ++i) {
            // The mask keeps the sign and fraction bits and the exponent fills bits 23 to 30. All
            // 256 exponents, including 0 for zero and subnormals and 255 for infinity and NaN, are
            // met 64 times each.
            const uint32_t bits = exponent << 23 | (static_cast<uint32_t>(random()) & 0x807FFFFF);
            float value = 0.0f;
            std::memcpy(&value, &bits, sizeof value);
            texts.push_back(floatText(value));
        }
    }
    // Doubles as their shortest and as 17 digits, and digit strings of random length with
    // random points and exponents near the quick range's edges.
    char buffer[64];
    for (int i = 0; i < 50000; ++i) {
        const uint64_t bits = random();
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value))
            continue;
        // These are the shortest text that reads back to the same double and the same value with
        // 17 significant digits.
        texts.emplace_back(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
        texts.emplace_back(buffer, std::to_chars(buffer, buffer + sizeof buffer, value,
                                                 std::chars_format::general, 17)
                                       .ptr);
    }
    const char alphabet[] = "0123456789";
    for (int i = 0; i < 100000; ++i) {
        std::string text = random() % 4 == 0 ? "-" : "";
        const int digits = 1 + static_cast<int>(random() % 22);
        // A point is placed before digit index point, so point equal to digits or digits + 1 gives
        // no point. For example, digits 3 and point 1 give "d.dd".
        const int point = static_cast<int>(random() % (digits + 2));
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                text += '.';
            text += alphabet[random() % 10];
        }
        if (random() % 2 == 0)
            text += "e" + std::to_string(static_cast<int>(random() % 70) - 35);
        texts.push_back(text);
    }
    for (int i = 0; i < 100000; ++i) {
        std::string text = random() % 2 == 0 ? "-" : "";
        // The values run from 0 to 2^32 - 1, with or without a minus sign, across and beyond the
        // int32 range.
        text += std::to_string(random() % 4294967296u);
        texts.push_back(text);
    }
    int differences = 0;
    for (const std::string& text : texts) {
        // Checking stops after ten differences to keep the failure output short.
        if (!parsedAlike(text) && ++differences == 10)
            break;
    }
}

TEST(NumberText, SampleLinesAreSplitAtTheirFirstComma)
{
    const std::vector<std::string> codes = {
        "",           "+",           "-",          "0",        "-0",        "+0",      "7",
        "1234567",    "-1234567",    "+1234567",   "12345678", "-12345678", "0000001", "00000001",
        "2147483647", "-2147483648", "2147483648", "12a4567",  "1234 67",   " 123456", "123456 ",
        "1.5",        "1e3",         "\372234567", "123,456"};
    const std::vector<std::string> volts = {"0.5", "-0.0237476229667664", "",   "1e39", "x",
                                            "1,2", "3.0517578125E-5",     " 1", "-0"};
    // Lines without a comma, such as "" and "1234567", are refused.
    std::vector<std::string> lines = {"", ",", "1234567", "1234567,", ",0.5", "12345678901234567"};
    for (const std::string& code : codes) {
        for (const std::string& volt : volts)
            lines.push_back(code + "," + volt);
    }
    for (const std::string& line : lines) {
        int32_t code = 7;
        float single = 7.0f;
        const bool taken = ParseCodeAndVolts(line, code, single);
        int32_t expectedCode = 7;
        float expectedSingle = 7.0f;
        const size_t comma = line.find(',');
        const bool expectTaken = comma != std::string::npos &&
                                 ParseInteger(line.substr(0, comma), expectedCode) &&
                                 ParseSingle(line.substr(comma + 1), expectedSingle);
        EXPECT_EQ(taken, expectTaken) << line;
        // Code and volts are compared only when both sides took the line, since a refusal leaves
        // nothing to compare.
        if (taken && expectTaken) {
            EXPECT_EQ(code, expectedCode) << line;
            EXPECT_EQ(bitsOf(single), bitsOf(expectedSingle)) << line;
        }
        int32_t checkedCode = 7;
        // ParseCodeCheckingVolts must take exactly the same lines and give the same code, without
        // handing back the volts.
        EXPECT_EQ(ParseCodeCheckingVolts(line, checkedCode), expectTaken) << line;
        if (expectTaken) {
            EXPECT_EQ(checkedCode, expectedCode) << line;
        }
    }
}

} // namespace
} // namespace korvex
