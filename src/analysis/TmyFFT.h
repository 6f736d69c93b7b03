// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/AnalysisSettings.h"
#include "analysis/WindowFactors.h"

#include <cstdint>
#include <optional>

namespace korvex {

// Window loss corrections: the reciprocal of each window's RMS value, as ten-digit decimals.
constexpr float kHanningCorrection = 1.632993162f;
constexpr float kHammingCorrection = 1.586302721f;
constexpr float kFlatTopCorrection = 2.228422982f;

constexpr int32_t kForward = 1; // the direction argument of RealFFT

// The shape of window index whichWindowFunc (1 Hanning, 2 Hamming, 3 flat top); none for any
// other index, the rectangular window.
std::optional<WindowShape> WindowShapeOf(int32_t whichWindowFunc);

// DC removal, windows, the real FFT and the amplitude spectrum. Every operation takes its
// input, options and output as arguments; single-precision arithmetic throughout, with the
// sines, cosines, square roots and the arctangent taken in double precision and stored as
// single. The main window owns one instance for the whole run.
class TmyFFT
{
public:
    explicit TmyFFT(const AnalysisSettings& settings);
    TmyFFT(const TmyFFT&) = delete;
    TmyFFT& operator=(const TmyFFT&) = delete;

    // The analysis and display settings of the main window this engine was made for.
    const AnalysisSettings& settings() const { return m_settings; }

    // output[i] = input[i] - mean, the mean summed in double precision and rounded to single.
    // A count of 0 (or less) shows the division-by-zero warning and writes nothing.
    void DCCut(int32_t n, const float* input, float* output) const;

    // The mean DCCut removes (n > 0).
    float Mean(int32_t n, const float* input) const;

    // DCCut with a known mean and the window of whichWindowFunc (1 Hanning, 2 Hamming,
    // 3 flat top, any other the rectangular window, which never corrects) in one pass:
    // output[i] is exactly what the two steps give one after the other. A mean of 0 removes
    // nothing. output may be input.
    void RemoveMeanAndWindow(int32_t whichWindowFunc, int32_t n, const float* input, float mean,
                             uint8_t adjust, float* output) const;

    // The same window for TransformWindowedCopy, its factors in the transform's bit-reversed
    // order: n must be a transform size (IsTransformSize).
    WindowApplication TransformWindow(int32_t whichWindowFunc, int32_t n, float mean,
                                      uint8_t adjust) const;

    // output[i] = input[i]·weight, then times the window's correction when adjust is 1.
    void HanningWindow(int32_t n, const float* input, uint8_t adjust, float* output) const;
    void HammingWindow(int32_t n, const float* input, uint8_t adjust, float* output) const;
    void FlatTopWindow(int32_t n, const float* input, uint8_t adjust, float* output) const;

    // Packed real FFT of data in place (see ForwardRealTransform). Only the forward direction
    // exists; false, with nothing touched, for another direction or a size that is not a
    // power of two from 4 to 262144.
    bool RealFFT(int32_t n, int32_t direction, float* data, int32_t* indexWork,
                 float* tableArea) const;

    // output[0] = |data[0]|, output[k] = sqrt(data[2k]² + data[2k+1]²) for k = 1 .. n/2-1.
    void AmplitudeSpectrum(int32_t n, const float* data, float* output) const;

    // The same of the packed data scaled first, without writing the scaled values back:
    // data[0]·perSample and every other data[j]·factor·perSample, multiplied in that order.
    void ScaledAmplitudeSpectrum(int32_t n, const float* data, float perSample, float factor,
                                 float* output) const;

private:
    const AnalysisSettings& m_settings;
};

} // namespace korvex
