// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/TmyFFT.h"

#include "analysis/FftStages.h"
#include "analysis/RealTransform.h"
#include "messages/Prompt.h"

#include <cmath>

namespace korvex {
namespace {

// The single-precision square root is correctly rounded, as is the double one rounded to
// single: both give the same value for every sum of squares.
float Amplitude(float re, float im)
{
    return std::sqrt(re * re + im * im);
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

namespace {

// The shape and correction of a window index; nullptr for the rectangular window.
struct WindowChoice
{
    WindowShape shape;
    float correction;
};

const WindowChoice* ChoiceOf(int32_t whichWindowFunc)
{
    static const WindowChoice kChoices[] = {{WindowShape::Hanning, kHanningCorrection},
                                            {WindowShape::Hamming, kHammingCorrection},
                                            {WindowShape::FlatTop, kFlatTopCorrection}};
    return whichWindowFunc >= 1 && whichWindowFunc <= 3 ? &kChoices[whichWindowFunc - 1] : nullptr;
}

// Without correction the windowed sample is multiplied by exactly 1, which changes nothing.
float Scale(const WindowChoice& choice, uint8_t adjust)
{
    return adjust == 1 ? choice.correction : 1.0f;
}

} // namespace

std::optional<WindowShape> WindowShapeOf(int32_t whichWindowFunc)
{
    const WindowChoice* choice = ChoiceOf(whichWindowFunc);
    return choice ? std::optional<WindowShape>(choice->shape) : std::nullopt;
}

void TmyFFT::RemoveMeanAndWindow(int32_t whichWindowFunc, int32_t n, const float* input, float mean,
                                 uint8_t adjust, float* output) const
{
    const WindowChoice* choice = ChoiceOf(whichWindowFunc);
    if (choice)
        ApplyWindow(choice->shape, n, input, mean, Scale(*choice, adjust), output);
    else
        WindowApplication{nullptr, nullptr, mean, 1.0f}.apply(input, 0, n, output);
}

WindowApplication TmyFFT::TransformWindow(int32_t whichWindowFunc, int32_t n, float mean,
                                          uint8_t adjust) const
{
    const WindowChoice* choice = ChoiceOf(whichWindowFunc);
    if (!choice)
        return {nullptr, nullptr, mean, 1.0f};
    return WindowForTransform(choice->shape, n, mean, Scale(*choice, adjust),
                              FactorOrder::BitReversed);
}

void TmyFFT::HanningWindow(int32_t n, const float* input, uint8_t adjust, float* output) const
{
    RemoveMeanAndWindow(1, n, input, 0.0f, adjust, output);
}

void TmyFFT::HammingWindow(int32_t n, const float* input, uint8_t adjust, float* output) const
{
    RemoveMeanAndWindow(2, n, input, 0.0f, adjust, output);
}

void TmyFFT::FlatTopWindow(int32_t n, const float* input, uint8_t adjust, float* output) const
{
    RemoveMeanAndWindow(3, n, input, 0.0f, adjust, output);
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
    ScaledAmplitudes(n, data, perSample, factor, output);
}

} // namespace korvex
