// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The passes of the real FFT as templates over the vector type. FftStages.cpp builds them for
// the baseline instruction set, FftStagesAvx2.cpp for AVX2; like ComplexVector.h, everything
// here has internal linkage so that the two builds never meet in the linker.
//
// Every pass does the same single-precision operations on every value in the same order,
// whatever the vector width and however the passes are scheduled over the array: the lanes
// never mix in arithmetic, and a butterfly reads only what the stages before it wrote.

#include "analysis/ComplexVector.h"
#include "analysis/WindowFactors.h"

namespace korvex::fftkernels {
namespace {

using simd::Float2;
using simd::Float4;
using simd::Load;
using simd::Store;
using simd::Turn;
using simd::Twiddle;

// The stages of blocks up to this many floats (32 KB) run chunk after chunk, each chunk
// through all of them while it stays in the level-1 cache; only the stages of larger blocks
// pass over the whole array.
constexpr int32_t kChunkFloats = 8192;

struct BlockTwiddles
{
    Twiddle w1, w2, w3;
};

// w3 = w1·w2 in the form that relies on w2 = w1².
inline Twiddle Third(Twiddle w1, Twiddle w2)
{
    return {w1.re - 2.0f * w2.im * w1.im, 2.0f * w2.im * w1.re - w1.im};
}

// Twiddles of the block pair 2q, 2q+1. The bit-reversed table holds w1 of every block at its
// index and w2 = w1² of block 2q at entry q; block 2q+1 has that w2 turned by a quarter turn.
inline BlockTwiddles EvenBlockTwiddles(const float* w, int32_t q)
{
    const Twiddle w1{w[4 * q], w[4 * q + 1]};
    const Twiddle w2{w[2 * q], w[2 * q + 1]};
    return {w1, w2, Third(w1, w2)};
}

inline BlockTwiddles OddBlockTwiddles(const float* w, int32_t q)
{
    const Twiddle w1{w[4 * q + 2], w[4 * q + 3]};
    const Twiddle w2{-w[2 * q + 1], w[2 * q]};
    return {w1, w2, Third(w1, w2)};
}

template <typename V> struct BlockTurns
{
    Turn<V> w1, w2, w3;
};

template <typename V> inline BlockTurns<V> UniformTurns(const BlockTwiddles& t)
{
    return {simd::UniformTurn<V>(t.w1), simd::UniformTurn<V>(t.w2), simd::UniformTurn<V>(t.w3)};
}

// The last stage spans the whole array: its twiddles are all 1 and nothing is multiplied.
struct Unturned
{
    template <typename V> V operator()(V y) const { return y; }
};

struct NoTurns
{
    Unturned w1, w2, w3;
};

// The radix-4 butterfly on its four legs: a four-point transform whose outputs 1, 2, 3 are
// turned by w1, w2, w3.
template <typename V, typename Turns>
inline __attribute__((always_inline)) void FourPoint(V& a0, V& a1, V& a2, V& a3, const Turns& t)
{
    const V x0 = a0 + a1;
    const V x1 = a0 - a1;
    const V x2 = a2 + a3;
    const V x3 = a2 - a3;
    a0 = x0 + x2;
    a2 = t.w2(x0 - x2);
    a1 = t.w1(simd::PlusI(x1, x3));
    a3 = t.w3(simd::MinusI(x1, x3));
}

// Butterflies on the legs a, a + l, a + 2l, a + 3l (float offsets), one vector at a time.
template <typename V, typename Turns>
inline __attribute__((always_inline)) void Butterflies(float* a, int32_t l, const Turns& t)
{
    for (int32_t j = 0; j < l; j += simd::kFloats<V>) {
        float* p = a + j;
        V a0 = Load<V>(p);
        V a1 = Load<V>(p + l);
        V a2 = Load<V>(p + 2 * l);
        V a3 = Load<V>(p + 3 * l);
        FourPoint(a0, a1, a2, a3, t);
        Store(p, a0);
        Store(p + l, a1);
        Store(p + 2 * l, a2);
        Store(p + 3 * l, a3);
    }
}

// The window on the values of the bit-reversed input as the first stage loads them: the
// vector v holds the values from float index `at` on, and the window's factors are in the
// same bit-reversed order (see WindowApplication), so each value gets exactly its sample's
// operations.
struct Unwindowed
{
    template <typename V> V operator()(V v, int32_t) const { return v; }
};

struct OffsetOnly
{
    const WindowApplication& window;
    template <typename V> V operator()(V v, int32_t) const { return window.rectangular(v); }
};

struct Weighted
{
    const WindowApplication& window;
    template <typename V> V operator()(V v, int32_t at) const
    {
        return window.weighted(v, Load<V>(window.weights + at));
    }
};

struct FlatTopped
{
    const WindowApplication& window;
    template <typename V> V operator()(V v, int32_t at) const
    {
        return window.flatTop(v, Load<V>(window.weights + at), Load<V>(window.sincs + at));
    }
};

// The first stage's legs are single complex values, so a vector cannot hold neighbours of
// one leg. It holds the same leg of both blocks of a pair instead: the pair's 16 floats are
// transposed into four vectors (even block, odd block), each with the twiddles of its block.
// The pair is pair number q of the array, at float index `at`.
template <typename Windowing>
inline void FirstStagePair(float* p, const float* w, int32_t q, const Windowing& windowing,
                           int32_t at)
{
    const BlockTwiddles even = EvenBlockTwiddles(w, q);
    const BlockTwiddles odd = OddBlockTwiddles(w, q);
    const Twiddle w1[2] = {even.w1, odd.w1};
    const Twiddle w2[2] = {even.w2, odd.w2};
    const Twiddle w3[2] = {even.w3, odd.w3};
    const BlockTurns<Float4> turns{simd::TurnEach<Float4>(w1), simd::TurnEach<Float4>(w2),
                                   simd::TurnEach<Float4>(w3)};
    const Float4 even01 = windowing(Load<Float4>(p), at);
    const Float4 even23 = windowing(Load<Float4>(p + 4), at + 4);
    const Float4 odd01 = windowing(Load<Float4>(p + 8), at + 8);
    const Float4 odd23 = windowing(Load<Float4>(p + 12), at + 12);
    Float4 leg0 = __builtin_shufflevector(even01, odd01, 0, 1, 4, 5);
    Float4 leg1 = __builtin_shufflevector(even01, odd01, 2, 3, 6, 7);
    Float4 leg2 = __builtin_shufflevector(even23, odd23, 0, 1, 4, 5);
    Float4 leg3 = __builtin_shufflevector(even23, odd23, 2, 3, 6, 7);
    FourPoint(leg0, leg1, leg2, leg3, turns);
    Store(p, __builtin_shufflevector(leg0, leg1, 0, 1, 4, 5));
    Store(p + 4, __builtin_shufflevector(leg2, leg3, 0, 1, 4, 5));
    Store(p + 8, __builtin_shufflevector(leg0, leg1, 2, 3, 6, 7));
    Store(p + 12, __builtin_shufflevector(leg2, leg3, 2, 3, 6, 7));
}

#ifdef __AVX2__
// Two pairs at once in 256-bit vectors: the four blocks' 32 floats are transposed so that
// each vector holds one leg of all four blocks, each with the twiddles of its block.
template <typename Windowing>
inline void FirstStageTwoPairs(float* p, const float* w, int32_t q, const Windowing& windowing,
                               int32_t at)
{
    using simd::Float8;
    // The twiddles of the four blocks, as EvenBlockTwiddles and OddBlockTwiddles give them,
    // in vector lanes: w1 of the four blocks lies at w[4q ... 4q+7]; w2 of the even blocks at
    // w[2q], w[2q+2], turned by a quarter for the odd ones; w3 by Third's operations.
    const Float8 w1 = Load<Float8>(w + 4 * q);
    const Float4 evenW2 = Load<Float4>(w + 2 * q);
    const Float8 w2 = __builtin_shufflevector(evenW2, evenW2, 0, 1, 1, 0, 2, 3, 3, 2) *
                      Float8{1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 1.0f, -1.0f, 1.0f};
    const Float8 re1 = __builtin_shufflevector(w1, w1, 0, 0, 2, 2, 4, 4, 6, 6);
    const Float8 im1 = __builtin_shufflevector(w1, w1, 1, 1, 3, 3, 5, 5, 7, 7);
    const Float8 re2 = __builtin_shufflevector(w2, w2, 0, 0, 2, 2, 4, 4, 6, 6);
    const Float8 im2 = __builtin_shufflevector(w2, w2, 1, 1, 3, 3, 5, 5, 7, 7);
    const Float8 twiceIm2 = 2.0f * im2;
    const Float8 re3 = re1 - twiceIm2 * im1;
    const Float8 im3 = twiceIm2 * re1 - im1;
    const Float8 signs = simd::Pairs<Float8>(-1.0f, 1.0f);
    const BlockTurns<Float8> turns{{re1, im1 * signs}, {re2, im2 * signs}, {re3, im3 * signs}};
    const Float8 a = windowing(Load<Float8>(p), at); // legs 0..3 of the first pair's even block
    const Float8 b = windowing(Load<Float8>(p + 8), at + 8); // ... of its odd block
    const Float8 c =
        windowing(Load<Float8>(p + 16), at + 16); // ... of the second pair's even block
    const Float8 d = windowing(Load<Float8>(p + 24), at + 24); // ... of its odd block
    // Complex values as 64-bit units: a 4 x 4 transpose.
    const Float8 ab02 = __builtin_shufflevector(a, b, 0, 1, 8, 9, 4, 5, 12, 13);
    const Float8 ab13 = __builtin_shufflevector(a, b, 2, 3, 10, 11, 6, 7, 14, 15);
    const Float8 cd02 = __builtin_shufflevector(c, d, 0, 1, 8, 9, 4, 5, 12, 13);
    const Float8 cd13 = __builtin_shufflevector(c, d, 2, 3, 10, 11, 6, 7, 14, 15);
    Float8 leg0 = __builtin_shufflevector(ab02, cd02, 0, 1, 2, 3, 8, 9, 10, 11);
    Float8 leg2 = __builtin_shufflevector(ab02, cd02, 4, 5, 6, 7, 12, 13, 14, 15);
    Float8 leg1 = __builtin_shufflevector(ab13, cd13, 0, 1, 2, 3, 8, 9, 10, 11);
    Float8 leg3 = __builtin_shufflevector(ab13, cd13, 4, 5, 6, 7, 12, 13, 14, 15);
    FourPoint(leg0, leg1, leg2, leg3, turns);
    // And back: the same transpose.
    const Float8 l01a = __builtin_shufflevector(leg0, leg1, 0, 1, 8, 9, 4, 5, 12, 13);
    const Float8 l01b = __builtin_shufflevector(leg0, leg1, 2, 3, 10, 11, 6, 7, 14, 15);
    const Float8 l23a = __builtin_shufflevector(leg2, leg3, 0, 1, 8, 9, 4, 5, 12, 13);
    const Float8 l23b = __builtin_shufflevector(leg2, leg3, 2, 3, 10, 11, 6, 7, 14, 15);
    Store(p, __builtin_shufflevector(l01a, l23a, 0, 1, 2, 3, 8, 9, 10, 11));
    Store(p + 8, __builtin_shufflevector(l01b, l23b, 0, 1, 2, 3, 8, 9, 10, 11));
    Store(p + 16, __builtin_shufflevector(l01a, l23a, 4, 5, 6, 7, 12, 13, 14, 15));
    Store(p + 24, __builtin_shufflevector(l01b, l23b, 4, 5, 6, 7, 12, 13, 14, 15));
}
#endif

// `count` floats from a, at float index `at` of the array (a multiple of 16).
template <typename V, typename Windowing>
inline void FirstStage(int32_t count, float* a, const float* w, const Windowing& windowing,
                       int32_t at)
{
    int32_t block = 0;
    int32_t q = at / 16;
#ifdef __AVX2__
    if constexpr (simd::kFloats<V> == 8) {
        for (; block + 32 <= count; block += 32, q += 2)
            FirstStageTwoPairs(a + block, w, q, windowing, at + block);
    }
#endif
    for (; block < count; block += 16, ++q)
        FirstStagePair(a + block, w, q, windowing, at + block);
}

// A middle stage of span l floats (a multiple of 8) over `count` floats from a: blocks of
// 4·l floats, taken in pairs; the first pair is pair number firstPair of the array.
template <typename V>
inline void RadixFourStage(int32_t count, int32_t l, float* a, const float* w, int32_t firstPair)
{
    for (int32_t q = firstPair, block = 0; block < count; ++q, block += 8 * l) {
        Butterflies<V>(a + block, l, UniformTurns<V>(EvenBlockTwiddles(w, q)));
        Butterflies<V>(a + block + 4 * l, l, UniformTurns<V>(OddBlockTwiddles(w, q)));
    }
}

template <typename V> inline void LastStage(int32_t n, int32_t l, float* a)
{
    if (4 * l == n) {
        Butterflies<V>(a, l, NoTurns{});
        return;
    }
    for (int32_t j = 0; j < l; j += simd::kFloats<V>) {
        const V a0 = Load<V>(a + j);
        const V a1 = Load<V>(a + j + l);
        Store(a + j, a0 + a1);
        Store(a + j + l, a0 - a1);
    }
}

// Radix-4 stages of span l = 8, 32, 128 ... floats while 4·l < n after the first stage, then
// the last stage. A stage's block pair of 8·l floats needs nothing outside itself, so the
// stages whose pairs fit in a chunk all run on one chunk before the next is touched.
// The window, if any, is applied to the values as the first stage takes them.
template <typename V, typename Windowing>
void ComplexStagesOf(int32_t n, float* data, const float* twiddles, const Windowing& windowing)
{
    if (n < 16) { // a single stage over spans of one complex value
        for (int32_t i = 0; i < n; i += 2)
            Store(data + i, windowing(Load<Float2>(data + i), i));
        LastStage<Float2>(n, 2, data);
        return;
    }
    const int32_t chunk = n < kChunkFloats ? n : kChunkFloats;
    int32_t l = 8;
    for (int32_t start = 0; start < n; start += chunk) {
        FirstStage<V>(chunk, data + start, twiddles, windowing, start);
        for (l = 8; 4 * l < n && 8 * l <= chunk; l *= 4)
            RadixFourStage<V>(chunk, l, data + start, twiddles, start / (8 * l));
    }
    for (; 4 * l < n; l *= 4)
        RadixFourStage<V>(n, l, data, twiddles, 0);
    LastStage<V>(n, l, data);
}

// The stages with the window of `reversedWindow`, by its kind.
template <typename V>
void WindowedComplexStagesOf(int32_t n, float* data, const float* twiddles,
                             const WindowApplication& reversedWindow)
{
    if (reversedWindow.sincs)
        ComplexStagesOf<V>(n, data, twiddles, FlatTopped{reversedWindow});
    else if (reversedWindow.weights)
        ComplexStagesOf<V>(n, data, twiddles, Weighted{reversedWindow});
    else
        ComplexStagesOf<V>(n, data, twiddles, OffsetOnly{reversedWindow});
}

// Lines `line` ... `line + m - 1` (m = kFloats<V> / 2) and their partners n/2 - line ...:
// with x = Y[k] - conj(Y[n/2 - k]) and w = (0.5 - sin(2πk/n)/2, cos(2πk/n)/2), Y[k] becomes
// Y[k] - w·x and Y[n/2 - k] becomes Y[n/2 - k] + conj(w·x). The cosine table holds cos/2 at
// [k] and sin/2 at [nc - k].
template <typename V>
inline __attribute__((always_inline)) void UnfoldLines(int32_t n, float* a, int32_t line,
                                                       int32_t nc, const float* c)
{
    constexpr int32_t lines = simd::kFloats<V> / 2;
    Twiddle w[lines];
    for (int32_t i = 0; i < lines; ++i)
        w[i] = {0.5f - c[nc - line - i], c[line + i]};
    const Turn<V> turn = simd::TurnEach<V>(w);
    float* front = a + 2 * line;
    float* back = a + n - 2 * line - (simd::kFloats<V> - 2);
    const V y = Load<V>(front);
    const V partner = simd::SwapValues(Load<V>(back)); // in the order of the lines
    const V turned = turn(y - simd::Conjugate(partner));
    Store(front, y - turned);
    Store(back, simd::SwapValues(partner + simd::Conjugate(turned)));
}

// Turns the transform of the n/2 complex values (even samples real, odd samples imaginary)
// into the spectrum of the n real samples, pairing line k with line n/2 - k for
// k = 1 .. n/4 - 1 (line n/4 pairs with itself and stays). With the cosine table of
// nc = n/4 values the table step 2·nc/(n/2) is 1, so line k uses entries k and nc - k.
template <typename V> void UnfoldRealSpectrumOf(int32_t n, float* a, const float* c)
{
    const int32_t nc = n / 4;
    const int32_t lines = n / 4;
    constexpr int32_t perVector = simd::kFloats<V> / 2;
    int32_t line = 1;
    for (; line + perVector - 1 < lines; line += perVector)
        UnfoldLines<V>(n, a, line, nc, c);
    if constexpr (perVector > 2) {
        for (; line + 1 < lines; line += 2)
            UnfoldLines<Float4>(n, a, line, nc, c);
    }
    if (line < lines)
        UnfoldLines<Float2>(n, a, line, nc, c);
}

// |data[2k]·factor·perSample + i·data[2k+1]·factor·perSample| for k = 1 .. n/2 - 1 into
// output[k]. The single-precision square root is correctly rounded, as is the double one
// rounded to single: both give the same value for every sum of squares.
inline float ScaledAmplitude(float re, float im, float factor, float perSample)
{
    const float x = re * factor * perSample;
    const float y = im * factor * perSample;
    return std::sqrt(x * x + y * y);
}

template <typename V>
void ScaledAmplitudesOf(int32_t n, const float* data, float perSample, float factor, float* output)
{
    constexpr int32_t perVector = simd::kFloats<V> / 2;
    const int32_t lines = n / 2;
    int32_t k = 1;
    for (; k + 2 * perVector <= lines; k += 2 * perVector) {
        V first = Load<V>(data + 2 * k) * factor * perSample;
        V second = Load<V>(data + 2 * k + simd::kFloats<V>) * factor * perSample;
        first = first * first;
        second = second * second;
        // re² + im² in both lanes of a value: addition is commutative in every bit.
        first = first + simd::SwapReIm(first);
        second = second + simd::SwapReIm(second);
        Store(output + k, simd::SquareRoot(simd::EvenLanes(first, second)));
    }
    for (; k < lines; ++k)
        output[k] = ScaledAmplitude(data[2 * k], data[2 * k + 1], factor, perSample);
}

} // namespace
} // namespace korvex::fftkernels
