// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Complex values in vector registers for the FFT, real and imaginary parts interleaved: one
// value in a Float2, two in a Float4 (GCC/Clang vector extensions, SSE on x86-64) and, in code
// built for AVX2, four in a Float8. The lanes never mix in arithmetic, so vector code rounds
// exactly as code on single values does. Internal to the analysis library.
//
// Everything here has internal linkage: the same helpers are compiled once for the baseline
// instruction set and once for AVX2, and the linker must never take one build for the other.

#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace korvex::simd {
namespace {

typedef float Float2 __attribute__((vector_size(8)));
typedef float Float4 __attribute__((vector_size(16)));
#ifdef __AVX2__
typedef float Float8 __attribute__((vector_size(32)));
#endif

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

#ifdef __AVX2__
inline Float8 SwapReIm(Float8 v)
{
    return __builtin_shufflevector(v, v, 1, 0, 3, 2, 5, 4, 7, 6);
}
#endif

// The complex values of a vector in the reverse order (a Float2 holds only one).
inline Float2 SwapValues(Float2 v)
{
    return v;
}

inline Float4 SwapValues(Float4 v)
{
    return __builtin_shufflevector(v, v, 2, 3, 0, 1);
}

#ifdef __AVX2__
inline Float8 SwapValues(Float8 v)
{
    return __builtin_shufflevector(v, v, 6, 7, 4, 5, 2, 3, 0, 1);
}
#endif

// The correctly rounded square root of every lane.
inline Float4 SquareRoot(Float4 v)
{
#if defined(__SSE2__)
    return reinterpret_cast<Float4>(_mm_sqrt_ps(reinterpret_cast<__m128>(v)));
#else
    for (int32_t i = 0; i < 4; ++i)
        v[i] = std::sqrt(v[i]);
    return v;
#endif
}

#ifdef __AVX2__
inline Float8 SquareRoot(Float8 v)
{
    return reinterpret_cast<Float8>(_mm256_sqrt_ps(reinterpret_cast<__m256>(v)));
}
#endif

// The even lanes of a, then those of b.
inline Float4 EvenLanes(Float4 a, Float4 b)
{
    return __builtin_shufflevector(a, b, 0, 2, 4, 6);
}

#ifdef __AVX2__
inline Float8 EvenLanes(Float8 a, Float8 b)
{
    return __builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14);
}
#endif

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

// One factor for each value of the vector, from an array of kFloats<V> / 2 twiddles.
template <typename V> inline Turn<V> TurnEach(const Twiddle* w);

template <> inline Turn<Float2> TurnEach<Float2>(const Twiddle* w)
{
    return UniformTurn<Float2>(w[0]);
}

template <> inline Turn<Float4> TurnEach<Float4>(const Twiddle* w)
{
    return {Float4{w[0].re, w[0].re, w[1].re, w[1].re},
            Float4{-w[0].im, w[0].im, -w[1].im, w[1].im}};
}

#ifdef __AVX2__
template <> inline Turn<Float8> TurnEach<Float8>(const Twiddle* w)
{
    return {Float8{w[0].re, w[0].re, w[1].re, w[1].re, w[2].re, w[2].re, w[3].re, w[3].re},
            Float8{-w[0].im, w[0].im, -w[1].im, w[1].im, -w[2].im, w[2].im, -w[3].im, w[3].im}};
}
#endif

} // namespace
} // namespace korvex::simd
