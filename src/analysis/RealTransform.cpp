#include "analysis/RealTransform.h"

#include "analysis/FftTables.h"

namespace korvex {
namespace {

struct BlockTwiddles
{
    float w1r, w1i, w2r, w2i, w3r, w3i;
};

// Twiddles of the block pair 2q, 2q+1. The bit-reversed table gives w1 of every block directly
// and w2 = w1² of block 2q at entry q; block 2q+1 has w2 turned by a quarter turn. w3 = w1·w2
// is formed from w1 and w2 in the way that relies on w2 = w1².
BlockTwiddles EvenBlockTwiddles(const float* w, int32_t q)
{
    BlockTwiddles t;
    t.w2r = w[2 * q];
    t.w2i = w[2 * q + 1];
    t.w1r = w[4 * q];
    t.w1i = w[4 * q + 1];
    t.w3r = t.w1r - 2.0f * t.w2i * t.w1i;
    t.w3i = 2.0f * t.w2i * t.w1r - t.w1i;
    return t;
}

BlockTwiddles OddBlockTwiddles(const float* w, int32_t q)
{
    BlockTwiddles t;
    t.w2r = -w[2 * q + 1];
    t.w2i = w[2 * q];
    t.w1r = w[4 * q + 2];
    t.w1i = w[4 * q + 3];
    t.w3r = t.w1r - 2.0f * t.w2i * t.w1i;
    t.w3i = 2.0f * t.w2i * t.w1r - t.w1i;
    return t;
}

// Radix-4 butterfly on the complex values at a, a + span, a + 2·span, a + 3·span (float
// offsets): a four-point transform whose outputs 1, 2, 3 are turned by w1, w2, w3.
void Butterfly(float* a, int32_t span, const BlockTwiddles& t)
{
    float* p1 = a + span;
    float* p2 = p1 + span;
    float* p3 = p2 + span;
    const float x0r = a[0] + p1[0];
    const float x0i = a[1] + p1[1];
    const float x1r = a[0] - p1[0];
    const float x1i = a[1] - p1[1];
    const float x2r = p2[0] + p3[0];
    const float x2i = p2[1] + p3[1];
    const float x3r = p2[0] - p3[0];
    const float x3i = p2[1] - p3[1];
    a[0] = x0r + x2r;
    a[1] = x0i + x2i;
    const float y2r = x0r - x2r;
    const float y2i = x0i - x2i;
    p2[0] = t.w2r * y2r - t.w2i * y2i;
    p2[1] = t.w2r * y2i + t.w2i * y2r;
    const float y1r = x1r - x3i;
    const float y1i = x1i + x3r;
    p1[0] = t.w1r * y1r - t.w1i * y1i;
    p1[1] = t.w1r * y1i + t.w1i * y1r;
    const float y3r = x1r + x3i;
    const float y3i = x1i - x3r;
    p3[0] = t.w3r * y3r - t.w3i * y3i;
    p3[1] = t.w3r * y3i + t.w3i * y3r;
}

// One radix-4 stage of span l floats: blocks of 4·l floats, taken in pairs.
void RadixFourStage(int32_t n, int32_t l, float* a, const float* w)
{
    for (int32_t q = 0, block = 0; block < n; ++q, block += 8 * l) {
        const BlockTwiddles even = EvenBlockTwiddles(w, q);
        const BlockTwiddles odd = OddBlockTwiddles(w, q);
        for (int32_t j = 0; j < l; j += 2) {
            Butterfly(a + block + j, l, even);
            Butterfly(a + block + 4 * l + j, l, odd);
        }
    }
}

// The last stage spans the whole array, so its twiddles are all 1.
void LastRadixFourStage(int32_t l, float* a)
{
    for (int32_t j = 0; j < l; j += 2) {
        float* p0 = a + j;
        float* p1 = p0 + l;
        float* p2 = p1 + l;
        float* p3 = p2 + l;
        const float x0r = p0[0] + p1[0];
        const float x0i = p0[1] + p1[1];
        const float x1r = p0[0] - p1[0];
        const float x1i = p0[1] - p1[1];
        const float x2r = p2[0] + p3[0];
        const float x2i = p2[1] + p3[1];
        const float x3r = p2[0] - p3[0];
        const float x3i = p2[1] - p3[1];
        p0[0] = x0r + x2r;
        p0[1] = x0i + x2i;
        p2[0] = x0r - x2r;
        p2[1] = x0i - x2i;
        p1[0] = x1r - x3i;
        p1[1] = x1i + x3r;
        p3[0] = x1r + x3i;
        p3[1] = x1i - x3r;
    }
}

void LastRadixTwoStage(int32_t l, float* a)
{
    for (int32_t j = 0; j < l; j += 2) {
        const float xr = a[j] - a[j + l];
        const float xi = a[j + 1] - a[j + l + 1];
        a[j] += a[j + l];
        a[j + 1] += a[j + l + 1];
        a[j + l] = xr;
        a[j + l + 1] = xi;
    }
}

// Complex transform of the n/2 bit-reversed values (decimation in frequency, natural order
// out): radix-4 stages of span 2, 8, 32 ... floats, then one twiddle-free stage.
void ComplexStages(int32_t n, float* a, const float* w)
{
    int32_t l = 2;
    for (; 4 * l < n; l *= 4)
        RadixFourStage(n, l, a, w);
    if (4 * l == n)
        LastRadixFourStage(l, a);
    else
        LastRadixTwoStage(l, a);
}

// Turns the transform of the n/2 complex values (even samples real, odd samples imaginary)
// into the spectrum of the n real samples, pairing line k with line n/2 - k.
void UnfoldRealSpectrum(int32_t n, float* a, int32_t nc, const float* c)
{
    const int32_t m = n / 2;
    const int32_t ks = 2 * nc / m;
    int32_t kk = 0;
    for (int32_t j = 2; j < m; j += 2) {
        const int32_t k = n - j;
        kk += ks;
        const float wkr = 0.5f - c[nc - kk];
        const float wki = c[kk];
        const float xr = a[j] - a[k];
        const float xi = a[j + 1] + a[k + 1];
        const float yr = wkr * xr - wki * xi;
        const float yi = wkr * xi + wki * xr;
        a[j] -= yr;
        a[j + 1] -= yi;
        a[k] += yr;
        a[k + 1] -= yi;
    }
}

} // namespace

bool IsTransformSize(int32_t n)
{
    return n >= kSmallestTransform && n <= kLargestTransform && (n & (n - 1)) == 0;
}

void ForwardRealTransform(int32_t n, float* data, int32_t* indexWork, float* tableArea)
{
    const int32_t quarter = n / 4;
    if (indexWork[0] != quarter || indexWork[1] != quarter) {
        MakeTwiddleTable(quarter, indexWork, tableArea);
        MakeCosineTable(quarter, indexWork, tableArea + quarter);
        MakeBitReversalOffsets(n / 2, indexWork + 2);
    }
    // For n = 4 the bit reversal and the unfolding have nothing to do.
    BitReverse(n / 2, indexWork + 2, data);
    ComplexStages(n, data, tableArea);
    UnfoldRealSpectrum(n, data, quarter, tableArea + quarter);
    const float dcPlusNyquist = data[0] + data[1];
    data[1] = data[0] - data[1];
    data[0] = dcPlusNyquist;
}

} // namespace korvex
