// SPDX-License-Identifier: GPL-3.0-or-later
#include "metrics/DoubleRealFft.h"

#include <cmath>

namespace korvex {
namespace {

constexpr double kTwoPi = 6.283185307179586476925286766559;

// The product written out: std::complex's operator* checks for infinities on every call.
inline std::complex<double> Times(std::complex<double> a, std::complex<double> b)
{
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

} // namespace

bool DoubleRealFft::IsSize(int32_t n)
{
    return n >= kSmallest && n <= kLargest && (n & (n - 1)) == 0;
}

bool DoubleRealFft::prepare(int32_t n)
{
    if (!IsSize(n))
        return false;
    if (n == m_n)
        return true;
    const int32_t half = n / 2;
    m_turns.resize(static_cast<size_t>(half));
    // Every factor from its own angle, so no rounding builds up along the table.
    for (int32_t k = 0; k < half; ++k) {
        const double angle = -kTwoPi * static_cast<double>(k) / static_cast<double>(n);
        m_turns[static_cast<size_t>(k)] = {std::cos(angle), std::sin(angle)};
    }
    m_reversed.resize(static_cast<size_t>(half));
    int32_t bits = 0;
    while ((1 << bits) < half)
        ++bits;
    for (int32_t i = 0; i < half; ++i) {
        int32_t reversed = 0;
        for (int32_t b = 0; b < bits; ++b)
            reversed |= ((i >> b) & 1) << (bits - 1 - b);
        m_reversed[static_cast<size_t>(i)] = reversed;
    }
    m_values.resize(static_cast<size_t>(half));
    m_n = n;
    return true;
}

std::complex<double> DoubleRealFft::turn(int32_t k) const
{
    return k < m_n / 2 ? m_turns[static_cast<size_t>(k)] : std::complex<double>(-1.0, 0.0);
}

// Radix-2 decimation in time on values already in bit-reversed order. A butterfly of span
// `length` turns its odd leg by e^(-2πi·j/length), which is entry j·(n/length) of the table
// of the n-sample transform.
void DoubleRealFft::complexTransform(std::complex<double>* values) const
{
    const int32_t count = m_n / 2;
    for (int32_t length = 2; length <= count; length *= 2) {
        const int32_t halfLength = length / 2;
        const int32_t stride = m_n / length;
        for (int32_t start = 0; start < count; start += length) {
            for (int32_t j = 0; j < halfLength; ++j) {
                std::complex<double>& a = values[start + j];
                std::complex<double>& b = values[start + j + halfLength];
                const std::complex<double> turned =
                    Times(b, m_turns[static_cast<size_t>(j * stride)]);
                b = a - turned;
                a += turned;
            }
        }
    }
}

// With Z the transform of z[j] = x[2j] + i·x[2j+1] over m = n/2 values, the even samples'
// transform is E[k] = (Z[k] + conj(Z[m-k]))/2, the odd samples' O[k] = (Z[k] - conj(Z[m-k]))/2i,
// and X[k] = E[k] + e^(-2πi·k/n)·O[k] for k = 0 .. m (indices of Z taken modulo m).
void DoubleRealFft::transform(const double* samples, std::complex<double>* lines)
{
    const int32_t m = m_n / 2;
    for (int32_t j = 0; j < m; ++j)
        m_values[static_cast<size_t>(m_reversed[static_cast<size_t>(j)])] = {samples[2 * j],
                                                                             samples[2 * j + 1]};
    complexTransform(m_values.data());
    for (int32_t k = 0; k <= m; ++k) {
        const std::complex<double> z = m_values[static_cast<size_t>(k % m)];
        const std::complex<double> mirror = std::conj(m_values[static_cast<size_t>((m - k) % m)]);
        const std::complex<double> even = 0.5 * (z + mirror);
        const std::complex<double> difference = 0.5 * (z - mirror);
        const std::complex<double> odd{difference.imag(), -difference.real()}; // difference / i
        lines[k] = even + Times(turn(k), odd);
    }
}

} // namespace korvex
