// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/FftTables.h"

#include "analysis/ExactTrig.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace korvex {
namespace {

int32_t Log2(int32_t powerOfTwo)
{
    int32_t bits = 0;
    while ((1 << bits) < powerOfTwo)
        ++bits;
    return bits;
}

// The angle step arctan(1)/parts, rounded to single precision: every angle of both tables is
// a single-precision multiple of it, and its sine and cosine are taken in double precision.
float AngleStep(int32_t parts)
{
    return static_cast<float>(std::atan(1.0) / parts);
}

float Cosine(float angle)
{
    return static_cast<float>(std::cos(static_cast<double>(angle)));
}

// Calls use(j, cos(delta·j), sin(delta·j)) for j = first, first + step ... below end, the
// cosines and sines taken in batches of exactly the library's values (see ExactTrig.h).
template <typename Use>
void ForEachAngle(float delta, int32_t first, int32_t end, int32_t step, Use use)
{
    constexpr int32_t kBatch = 256;
    float angles[kBatch];
    float cosines[kBatch];
    float sines[kBatch];
    for (int32_t start = first; start < end; start += kBatch * step) {
        int32_t count = 0;
        for (int32_t j = start; j < end && count < kBatch; j += step)
            angles[count++] = delta * static_cast<float>(j);
        CosinesOf(angles, count, cosines);
        SinesOf(angles, count, sines);
        for (int32_t i = 0; i < count; ++i)
            use(start + i * step, cosines[i], sines[i]);
    }
}

void SwapPair(float* data, int32_t i, int32_t j)
{
    std::swap(data[i], data[j]);
    std::swap(data[i + 1], data[j + 1]);
}

} // namespace

void MakeTwiddleTable(int32_t nw, int32_t* indexWork, float* twiddles)
{
    indexWork[0] = nw;
    indexWork[1] = 1;
    if (nw <= 2)
        return;
    const int32_t nwh = nw / 2;
    const float delta = AngleStep(nwh);
    twiddles[0] = 1.0f;
    twiddles[1] = 0.0f;
    twiddles[nwh] = Cosine(delta * static_cast<float>(nwh));
    twiddles[nwh + 1] = twiddles[nwh];
    ForEachAngle(delta, 2, nwh, 2, [&](int32_t j, float x, float y) {
        twiddles[j] = x;
        twiddles[j + 1] = y;
        twiddles[nw - j] = y;
        twiddles[nw - j + 1] = x;
    });
    MakeBitReversalOffsets(nw / 2, indexWork + 2);
    BitReverse(nw / 2, indexWork + 2, twiddles);
}

void MakeCosineTable(int32_t nc, int32_t* indexWork, float* cosines)
{
    indexWork[1] = nc;
    if (nc <= 1)
        return;
    const int32_t nch = nc / 2;
    const float delta = AngleStep(nch);
    cosines[0] = Cosine(delta * static_cast<float>(nch));
    cosines[nch] = 0.5f * cosines[0];
    ForEachAngle(delta, 1, nch, 1, [&](int32_t j, float x, float y) {
        cosines[j] = 0.5f * x;
        cosines[nc - j] = 0.5f * y;
    });
}

// A complex index of b bits is split into hi (k bits), mid (b - 2k bits, none or one) and
// lo (k bits); its reversal is rev(lo), mid, rev(hi). The offsets hold rev(lo) already placed
// in the top bits, as a float index, so the permutation needs only a sqrt-sized table.
void MakeBitReversalOffsets(int32_t pairs, int32_t* offsets)
{
    const int32_t bits = Log2(pairs);
    const int32_t half = 1 << (bits / 2);
    const int32_t topShift = bits - bits / 2 + 1; // complex index -> float index of the top part
    offsets[0] = 0;
    for (int32_t length = 1; length < half; length *= 2) {
        const int32_t reversedLength = half / (2 * length);
        for (int32_t x = 0; x < length; ++x)
            offsets[length + x] = offsets[x] + reversedLength;
    }
    for (int32_t x = 0; x < half; ++x)
        offsets[x] <<= topShift;
}

namespace {

// Values are visited tile by tile. A tile is 8 rows (the top bits of hi) of 8 consecutive
// values (the bottom bits of lo), one cache line each; the reversed indices of a tile form
// another tile whose rows are consecutive values too. Visiting row by row instead walks
// strides of many kilobytes, powers of two that keep evicting each other from the cache.
// Calls visitRow(rowStart, columnBase, columns, length) for every row of `length` values:
// value v of the row, at float index rowStart + 2v, has its bit-reversed place at float
// index columnBase + columns[v].
template <typename VisitRow>
void ForEachReversedRow(int32_t pairs, const int32_t* offsets, VisitRow visitRow)
{
    const int32_t bits = Log2(pairs);
    const int32_t lowBits = bits / 2;
    const int32_t middles = 1 << (bits - 2 * lowBits);
    const int32_t topShift = bits - lowBits + 1;
    const int32_t tileBits = lowBits < 3 ? lowBits : 3;
    const int32_t tileSide = 1 << tileBits;
    const int32_t tiles = 1 << (lowBits - tileBits);
    for (int32_t mid = 0; mid < middles; ++mid) {
        for (int32_t hiLow = 0; hiLow < tiles; ++hiLow) {
            for (int32_t loHigh = 0; loHigh < tiles; ++loHigh) {
                const int32_t* columns = offsets + loHigh * tileSide;
                for (int32_t u = 0; u < tileSide; ++u) {
                    const int32_t hi = u * tiles + hiLow;
                    const int32_t rowStart =
                        2 * (((hi * middles + mid) << lowBits) + loHigh * tileSide);
                    const int32_t columnBase = 2 * ((mid << lowBits) + (offsets[hi] >> topShift));
                    visitRow(rowStart, columnBase, columns, tileSide);
                }
            }
        }
    }
}

// Stores the `length` values of row (2·length floats) at their reversed places.
inline void ScatterRow(const float* row, int32_t columnBase, const int32_t* columns, int32_t length,
                       float* output)
{
    for (int32_t v = 0; v < length; ++v) {
        uint64_t value;
        std::memcpy(&value, row + 2 * v, sizeof value);
        std::memcpy(output + columnBase + columns[v], &value, sizeof value);
    }
}

} // namespace

int32_t BitReversalOffsetCount(int32_t pairs)
{
    return 1 << (Log2(pairs) / 2);
}

void BitReverse(int32_t pairs, const int32_t* offsets, float* data)
{
    if (pairs < 4)
        return;
    ForEachReversedRow(
        pairs, offsets,
        [data](int32_t rowStart, int32_t columnBase, const int32_t* columns, int32_t length) {
            for (int32_t v = 0; v < length; ++v) {
                const int32_t i = rowStart + 2 * v;
                const int32_t j = columnBase + columns[v];
                if (i < j)
                    SwapPair(data, i, j);
            }
        });
}

// Each value moves as one 8-byte unit.
void BitReversedCopy(int32_t pairs, const int32_t* offsets, const float* input, float* output)
{
    if (pairs < 4) {
        std::copy(input, input + 2 * pairs, output);
        return;
    }
    ForEachReversedRow(pairs, offsets,
                       [input, output](int32_t rowStart, int32_t columnBase, const int32_t* columns,
                                       int32_t length) {
                           ScatterRow(input + rowStart, columnBase, columns, length, output);
                       });
}

// The sum is taken in the order of the samples while the rows are moved in the order of the
// tiles: after each row the next samples of the sum, as many as the row holds, so that the
// chain of dependent additions runs while the row's stores wait on the memory.
double BitReversedCopyAndSum(int32_t pairs, const int32_t* offsets, const float* input,
                             float* output)
{
    double sum = 0.0;
    if (pairs < 4) {
        for (int32_t i = 0; i < 2 * pairs; ++i)
            sum += static_cast<double>(input[i]);
        std::copy(input, input + 2 * pairs, output);
        return sum;
    }
    int32_t next = 0;
    ForEachReversedRow(
        pairs, offsets,
        [&](int32_t rowStart, int32_t columnBase, const int32_t* columns, int32_t length) {
            ScatterRow(input + rowStart, columnBase, columns, length, output);
            for (int32_t k = 0; k < 2 * length; ++k)
                sum += static_cast<double>(input[next + k]);
            next += 2 * length;
        });
    return sum;
}

} // namespace korvex
