// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReferenceTransforms.h"

#include <cmath>

namespace korvex::test {

// Builds double-precision reference transforms for the analysis tests. DirectDft tabulates one
// period of cosine and sine, and bin sums the products for a single bin. FftDouble is an in-place
// radix-2 transform whose twiddle tables persist across calls and are rebuilt only when the size
// changes. ReferenceWindow fills weights from ReferenceWeight. ReferenceSpectrum removes the mean,
// applies those weights, calls FftDouble and scales the lines to RMS.
DirectDft::DirectDft(int32_t n) : m_n(n), m_cos(n), m_sin(n)
{
    for (int32_t m = 0; m < n; ++m) {
        m_cos[m] = std::cos(2.0 * M_PI * m / n);
        m_sin[m] = std::sin(2.0 * M_PI * m / n);
    }
}

DftBin DirectDft::bin(const std::vector<float>& x, int32_t k) const
{
    DftBin sum{0.0, 0.0};
    for (int32_t j = 0; j < m_n; ++j) {
        // The product is taken in 64 bits because j·k can pass the int32 range at 262144 samples;
        // reducing it modulo n keeps the table index in range.
        const auto m = static_cast<int32_t>((static_cast<int64_t>(j) * k) % m_n);
        sum.cos += static_cast<double>(x[j]) * m_cos[m];
        sum.sin += static_cast<double>(x[j]) * m_sin[m];
    }
    return sum;
}

void FftDouble(std::vector<std::complex<double>>& a)
{
    const auto n = static_cast<int32_t>(a.size());
    // Bit-reversal reordering: j is i with its bits reversed, so for n = 8, i = 1 pairs with j =
    // 4, and each pair is swapped once.
    for (int32_t i = 1, j = 0; i < n; ++i) {
        int32_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    // The twiddles of the last size, kept: the tests transform many signals of one size.
    static std::vector<double> cosine;
    static std::vector<double> sine;
    if (static_cast<int32_t>(cosine.size()) != n / 2) {
        cosine.resize(n / 2);
        sine.resize(n / 2);
        for (int32_t k = 0; k < n / 2; ++k) {
            cosine[k] = std::cos(2.0 * M_PI * k / n);
            // The negated sine gives the exp(-2πi·k/n) sign.
            sine[k] = -std::sin(2.0 * M_PI * k / n);
        }
    }
    for (int32_t len = 2; len <= n; len <<= 1) {
        const int32_t stride = n / len;
        for (int32_t start = 0; start < n; start += len) {
            for (int32_t k = 0; k < len / 2; ++k) {
                // The table is built for the full size, so stepping by stride picks this stage's
                // twiddle: n = 8, len = 4 gives stride 2, and k = 1 reads angle π/2.
                const double wr = cosine[k * stride];
                const double wi = sine[k * stride];
                const std::complex<double> u = a[start + k];
                const std::complex<double> x = a[start + k + len / 2];
                const std::complex<double> v(x.real() * wr - x.imag() * wi,
                                             x.real() * wi + x.imag() * wr);
                a[start + k] = u + v;
                a[start + k + len / 2] = u - v;
            }
        }
    }
}

double ReferenceWeight(int32_t whichWindowFunc, int32_t i, int32_t n)
{
    // The half-sample offset centres the weights symmetrically in the record.
    const double phase = 2.0 * M_PI * (i + 0.5) / n;
    switch (whichWindowFunc) {
    case 1:
        return 0.5 * (1.0 - std::cos(phase));
    case 2:
        return 0.54 - 0.46 * std::cos(phase);
    case 3: {
        const double b = (i + 0.5 - n / 2.0) / n;
        return std::sin(4.0 * M_PI * b) / (4.0 * M_PI * b) *
               (0.54 + 0.46 * std::cos(2.0 * M_PI * b));
    }
    default:
        return 1.0;
    }
}

std::vector<double> ReferenceWindow(int32_t whichWindowFunc, int32_t n)
{
    std::vector<double> weights(n);
    for (int32_t i = 0; i < n; ++i)
        weights[i] = ReferenceWeight(whichWindowFunc, i, n);
    return weights;
}

std::vector<double> ReferenceSpectrum(const std::vector<float>& volts, bool dcCut,
                                      const std::vector<double>& window)
{
    const auto n = static_cast<int32_t>(volts.size());
    float mean = 0.0f;
    if (dcCut) {
        double sum = 0.0;
        for (float v : volts)
            sum += static_cast<double>(v);
        // The mean is rounded to single precision before subtracting.
        mean = static_cast<float>(sum / n);
    }
    std::vector<std::complex<double>> a(n);
    for (int32_t i = 0; i < n; ++i)
        a[i] = (static_cast<double>(volts[i]) - static_cast<double>(mean)) * window[i];
    FftDouble(a);
    std::vector<double> spectrum(n / 2);
    spectrum[0] = std::abs(a[0].real()) / n;
    for (int32_t k = 1; k < n / 2; ++k)
        spectrum[k] = 1.414213562 * std::hypot(a[k].real(), a[k].imag()) / n;
    return spectrum;
}

} // namespace korvex::test
