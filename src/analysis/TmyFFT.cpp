// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/TmyFFT.h"

#include "analysis/RealTransform.h"
#include "messages/Prompt.h"

#include <cmath>

namespace korvex {
namespace {

float Amplitude(float re, float im)
{
    return static_cast<float>(std::sqrt(static_cast<double>(re * re + im * im)));
}

} // namespace

TmyFFT::TmyFFT(const AnalysisSettings& settings) : m_settings(settings) {}

void TmyFFT::DCCut(int32_t n, const float* input, float* output) const
{
    if (n <= 0) {
        activePrompt().message(QStringLiteral("myFFT"), QStringLiteral("ゼロ除算：TmyFFT::DCCut"),
                               PromptIcon::Warning);
        return;
    }
    const float mean = Mean(n, input);
    for (int32_t i = 0; i < n; ++i)
        output[i] = input[i] - mean;
}

float TmyFFT::Mean(int32_t n, const float* input) const
{
    // The sum is kept in double precision, where it is exact for any count the transform
    // takes: a single-precision sum of a constant drifts, and the false mean it leaves behind
    // would be transformed into a spectrum of an input that has none.
    double sum = 0.0;
    for (int32_t i = 0; i < n; ++i)
        sum += static_cast<double>(input[i]);
    return static_cast<float>(sum / n);
}

void TmyFFT::RemoveMeanAndWindow(int32_t whichWindowFunc, int32_t n, const float* input, float mean,
                                 uint8_t adjust, float* output) const
{
    switch (whichWindowFunc) {
    case 1:
        applyWindow(WindowShape::Hanning, n, input, mean, adjust, kHanningCorrection, output);
        break;
    case 2:
        applyWindow(WindowShape::Hamming, n, input, mean, adjust, kHammingCorrection, output);
        break;
    case 3:
        applyWindow(WindowShape::FlatTop, n, input, mean, adjust, kFlatTopCorrection, output);
        break;
    default:
        for (int32_t i = 0; i < n; ++i)
            output[i] = input[i] - mean;
        break;
    }
}

void TmyFFT::HanningWindow(int32_t n, const float* input, uint8_t adjust, float* output) const
{
    applyWindow(WindowShape::Hanning, n, input, 0.0f, adjust, kHanningCorrection, output);
}

void TmyFFT::HammingWindow(int32_t n, const float* input, uint8_t adjust, float* output) const
{
    applyWindow(WindowShape::Hamming, n, input, 0.0f, adjust, kHammingCorrection, output);
}

void TmyFFT::FlatTopWindow(int32_t n, const float* input, uint8_t adjust, float* output) const
{
    applyWindow(WindowShape::FlatTop, n, input, 0.0f, adjust, kFlatTopCorrection, output);
}

// Without correction the windowed sample is multiplied by exactly 1, which changes nothing.
void TmyFFT::applyWindow(WindowShape shape, int32_t n, const float* input, float mean,
                         uint8_t adjust, float correction, float* output) const
{
    m_windows.apply(shape, n, input, mean, adjust == 1 ? correction : 1.0f, output);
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
    for (int32_t k = 1; k < n / 2; ++k)
        output[k] = Amplitude(data[2 * k], data[2 * k + 1]);
}

void TmyFFT::ScaledAmplitudeSpectrum(int32_t n, const float* data, float perSample, float factor,
                                     float* output) const
{
    if (n < 2)
        return;
    output[0] = std::fabs(data[0] * perSample);
    for (int32_t k = 1; k < n / 2; ++k)
        output[k] =
            Amplitude(data[2 * k] * factor * perSample, data[2 * k + 1] * factor * perSample);
}

} // namespace korvex
