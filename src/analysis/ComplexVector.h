// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Complex values in vector registers for the FFT, real and imaginary parts interleaved: one
// value in a Float2, two in a Float4 (GCC/Clang vector extensions, SSE on x86-64). The lanes
// never mix in arithmetic, so vector code rounds exactly as code on single values does.
// Internal to the analysis library.

#include <cstdint>
#include <cstring>

namespace korvex::simd {

typedef float Float2 __attribute__((vector_size(8)));
typedef float Float4 __attribute__((vector_size(16)));

template <typename V> constexpr int32_t kFloats = sizeof(V) / sizeof(float);

template <typename V> inline V Load(const float* p)
{
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename V> inline void Store(float* p, V v)
{
    std::memcpy(p, &v, sizeof v);
}

inline Float2 SwapReIm(Float2 v)
{
    return __builtin_shufflevector(v, v, 1, 0);
}

inline Float4 SwapReIm(Float4 v)
{
    return __builtin_shufflevector(v, v, 1, 0, 3, 2);
}

// The two complex values of a Float4 in the other order (a Float2 holds only one).
inline Float2 SwapValues(Float2 v)
{
    return v;
}

inline Float4 SwapValues(Float4 v)
{
    return __builtin_shufflevector(v, v, 2, 3, 0, 1);
}

// (first, second) repeated over the vector.
template <typename V> inline V Pairs(float first, float second)
{
    V v;
    for (int32_t i = 0; i < kFloats<V>; i += 2) {
        v[i] = first;
        v[i + 1] = second;
    }
    return v;
}

// x + i·y and x - i·y. Multiplying by ±1 is exact, so these round as the direct sums do.
template <typename V> inline V PlusI(V x, V y)
{
    return x + SwapReIm(y) * Pairs<V>(-1.0f, 1.0f);
}

template <typename V> inline V MinusI(V x, V y)
{
    return x + SwapReIm(y) * Pairs<V>(1.0f, -1.0f);
}

// The conjugate of every value.
template <typename V> inline V Conjugate(V x)
{
    return x * Pairs<V>(1.0f, -1.0f);
}

// Multiplication by a complex factor per value, spread over the vector once: y·w is
// y·(wr, wr) + swap(y)·(-wi, wi), that is (yr·wr - yi·wi, yi·wr + yr·wi).
template <typename V> struct Turn
{
    V real;
    V imaginary;

    V operator()(V y) const { return y * real + SwapReIm(y) * imaginary; }
};

struct Twiddle
{
    float re, im;
};

// The same factor for every value of the vector.
template <typename V> inline Turn<V> UniformTurn(Twiddle w)
{
    return {Pairs<V>(w.re, w.re), Pairs<V>(-w.im, w.im)};
}

// One factor for each of the two values of a Float4.
inline Turn<Float4> TurnEach(Twiddle first, Twiddle second)
{
    return {Float4{first.re, first.re, second.re, second.re},
            Float4{-first.im, first.im, -second.im, second.im}};
}

} // namespace korvex::simd
