// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/TmyFFT.h"

#include "analysis/RealTransform.h"
#include "messages/Prompt.h"

#include <cmath>

namespace korvex {

TmyFFT::TmyFFT(const AnalysisSettings& settings) : m_settings(settings) {}

void TmyFFT::DCCut(int32_t n, const float* input, float* output) const
{
    if (n <= 0) {
        activePrompt().message(QStringLiteral("myFFT"), QStringLiteral("ゼロ除算：TmyFFT::DCCut"),
                               PromptIcon::Warning);
        return;
    }
    // The sum is kept in double precision, where it is exact for any count the transform
    // takes: a single-precision sum of a constant drifts, and the false mean it leaves behind
    // would be transformed into a spectrum of an input that has none.
    double sum = 0.0;
    for (int32_t i = 0; i < n; ++i)
        sum += static_cast<double>(input[i]);
    const auto mean = static_cast<float>(sum / n);
    for (int32_t i = 0; i < n; ++i)
        output[i] = input[i] - mean;
}

void TmyFFT::HanningWindow(int32_t n, const float* input, uint8_t adjust, float* output) const
{
    applyWindow(WindowShape::Hanning, n, input, adjust, kHanningCorrection, output);
}

void TmyFFT::HammingWindow(int32_t n, const float* input, uint8_t adjust, float* output) const
{
    applyWindow(WindowShape::Hamming, n, input, adjust, kHammingCorrection, output);
}

void TmyFFT::FlatTopWindow(int32_t n, const float* input, uint8_t adjust, float* output) const
{
    applyWindow(WindowShape::FlatTop, n, input, adjust, kFlatTopCorrection, output);
}

// Without correction the windowed sample is multiplied by exactly 1, which changes nothing.
void TmyFFT::applyWindow(WindowShape shape, int32_t n, const float* input, uint8_t adjust,
                         float correction, float* output) const
{
    m_windows.apply(shape, n, input, adjust == 1 ? correction : 1.0f, output);
}

bool TmyFFT::RealFFT(int32_t n, int32_t direction, float* data, int32_t* indexWork,
                     float* tableArea) const
{
    if (direction != kForward || !IsTransformSize(n))
        return false;
    ForwardRealTransform(n, data, indexWork, tableArea);
    return true;
}

void TmyFFT::AmplitudeSpectrum(int32_t n, const float* data, float* output) const
{
    if (n < 2)
        return;
    output[0] = std::fabs(data[0]);
    for (int32_t k = 1; k < n / 2; ++k) {
        const float re = data[2 * k];
        const float im = data[2 * k + 1];
        output[k] = static_cast<float>(std::sqrt(static_cast<double>(re * re + im * im)));
    }
}

} // namespace korvex
