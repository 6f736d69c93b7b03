// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/PictureText.h"

#include "core/TextFunctions.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace korvex {
namespace {

constexpr double kFastLimit = 1125899906842624.0; // 2^50: the thousandths still fit 64 bits

} // namespace

char* WriteThousandths(char* out, double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    if (negative || !(value < kFastLimit)) {
        // Negative (-0 included), huge or not a number: the general formatter.
        const QByteArray text = FormatPicture(value, 3).toLatin1();
        const auto length = static_cast<size_t>(
            text.size() < kMaxThousandthsTextLength ? text.size() : kMaxThousandthsTextLength);
        std::memcpy(out, text.constData(), length);
        return out + length;
    }
    // value = mantissa * 2^-shift exactly, the mantissa below 2^53, so mantissa * 1000 fits
    // 64 bits and the thousandths are rounded on the exact value.
    const auto biasedExponent = static_cast<int>(bits >> 52);
    uint64_t thousandths = 0;
    if (biasedExponent != 0) { // subnormals are far below 0.0005
        const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
        const int shift = 1075 - biasedExponent; // at least 3, as the value is below 2^50
        if (shift < 64) {
            const uint64_t scaled = mantissa * 1000;
            thousandths = (scaled + (uint64_t{1} << (shift - 1))) >> shift; // ties away from 0
        }
    }
    out = std::to_chars(out, out + 20, thousandths / 1000).ptr;
    const auto fraction = static_cast<unsigned>(thousandths % 1000);
    out[0] = '.';
    out[1] = static_cast<char>('0' + fraction / 100);
    out[2] = static_cast<char>('0' + fraction / 10 % 10);
    out[3] = static_cast<char>('0' + fraction % 10);
    return out + 4;
}

} // namespace korvex
