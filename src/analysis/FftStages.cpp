// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/FftStages.h"

#include "analysis/ComplexVector.h"

namespace korvex {
namespace {

using simd::Float2;
using simd::Float4;
using simd::Load;
using simd::Store;
using simd::Turn;
using simd::Twiddle;

struct BlockTwiddles
{
    Twiddle w1, w2, w3;
};

// w3 = w1·w2 in the form that relies on w2 = w1².
Twiddle Third(Twiddle w1, Twiddle w2)
{
    return {w1.re - 2.0f * w2.im * w1.im, 2.0f * w2.im * w1.re - w1.im};
}

// Twiddles of the block pair 2q, 2q+1. The bit-reversed table holds w1 of every block at its
// index and w2 = w1² of block 2q at entry q; block 2q+1 has that w2 turned by a quarter turn.
BlockTwiddles EvenBlockTwiddles(const float* w, int32_t q)
{
    const Twiddle w1{w[4 * q], w[4 * q + 1]};
    const Twiddle w2{w[2 * q], w[2 * q + 1]};
    return {w1, w2, Third(w1, w2)};
}

BlockTwiddles OddBlockTwiddles(const float* w, int32_t q)
{
    const Twiddle w1{w[4 * q + 2], w[4 * q + 3]};
    const Twiddle w2{-w[2 * q + 1], w[2 * q]};
    return {w1, w2, Third(w1, w2)};
}

template <typename V> struct BlockTurns
{
    Turn<V> w1, w2, w3;
};

template <typename V> BlockTurns<V> UniformTurns(const BlockTwiddles& t)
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

// The first stage's legs are single complex values, so a vector cannot hold neighbours of
// one leg. It holds the same leg of both blocks of a pair instead: the pair's 16 floats are
// transposed into four vectors (even block, odd block), each with the twiddles of its block.
void FirstStage(int32_t n, float* a, const float* w)
{
    for (int32_t q = 0, block = 0; block < n; ++q, block += 16) {
        const BlockTwiddles even = EvenBlockTwiddles(w, q);
        const BlockTwiddles odd = OddBlockTwiddles(w, q);
        const BlockTurns<Float4> turns{simd::TurnEach(even.w1, odd.w1),
                                       simd::TurnEach(even.w2, odd.w2),
                                       simd::TurnEach(even.w3, odd.w3)};
        float* p = a + block;
        const Float4 even01 = Load<Float4>(p);
        const Float4 even23 = Load<Float4>(p + 4);
        const Float4 odd01 = Load<Float4>(p + 8);
        const Float4 odd23 = Load<Float4>(p + 12);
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
}

// A middle stage of span l floats (a multiple of 8): blocks of 4·l floats, taken in pairs.
void RadixFourStage(int32_t n, int32_t l, float* a, const float* w)
{
    for (int32_t q = 0, block = 0; block < n; ++q, block += 8 * l) {
        Butterflies<Float4>(a + block, l, UniformTurns<Float4>(EvenBlockTwiddles(w, q)));
        Butterflies<Float4>(a + block + 4 * l, l, UniformTurns<Float4>(OddBlockTwiddles(w, q)));
    }
}

template <typename V> void LastStage(int32_t n, int32_t l, float* a)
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

} // namespace

void ComplexStages(int32_t n, float* data, const float* twiddles)
{
    if (n < 16) { // a single stage over spans of one complex value
        LastStage<Float2>(n, 2, data);
        return;
    }
    FirstStage(n, data, twiddles);
    int32_t l = 8;
    for (; 4 * l < n; l *= 4)
        RadixFourStage(n, l, data, twiddles);
    LastStage<Float4>(n, l, data);
}

} // namespace korvex
