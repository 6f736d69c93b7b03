// SPDX-License-Identifier: GPL-3.0-or-later
#include "FftwReferencePass.h"

#include <cmath>

namespace korvex::bench {

// The initializer list follows the members' declaration order, so all three buffers exist before
// the FFTW_MEASURE plan is made on them.
FftwReferencePass::FftwReferencePass(int32_t n)
    : m_n(n), m_window(fftwf_alloc_real(n)), m_input(fftwf_alloc_real(n)),
      m_output(fftwf_alloc_complex(n / 2 + 1)),
      m_plan(fftwf_plan_dft_r2c_1d(n, m_input, m_output, FFTW_MEASURE))
{
    // The Hanning weights are sampled at half-sample offsets. For n = 4 this gives 0.146, 0.854,
    // 0.854, 0.146, symmetric, with no weight exactly zero.
    for (int32_t i = 0; i < n; ++i)
        m_window[i] = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * M_PI * (i + 0.5) / n));
    // FFTW_MEASURE planning may overwrite the input buffer, so the input is zeroed after the plan
    // exists. A transformOnly before any run then transforms zeros.
    for (int32_t i = 0; i < n; ++i)
        m_input[i] = 0.0f;
}

FftwReferencePass::~FftwReferencePass()
{
    fftwf_destroy_plan(m_plan);
    fftwf_free(m_output);
    fftwf_free(m_input);
    fftwf_free(m_window);
}

void FftwReferencePass::run(const float* volts, float* spectrum)
{
    float sum = 0.0f;
    for (int32_t i = 0; i < m_n; ++i)
        sum += volts[i];
    const float mean = sum / static_cast<float>(m_n);
    for (int32_t i = 0; i < m_n; ++i)
        m_input[i] = (volts[i] - mean) * m_window[i];
    fftwf_execute(m_plan);
    // √2/n scales a bin of magnitude A·n/2, a sine of amplitude A before window losses, to A/√2,
    // its RMS value.
    const float scale = 1.414213562f / static_cast<float>(m_n);
    // DC gets only 1/n, with no √2. The loop stops below n/2, so spectrum[n/2] is never written
    // and spectrum needs n/2 floats.
    spectrum[0] = std::fabs(m_output[0][0]) / static_cast<float>(m_n);
    for (int32_t k = 1; k < m_n / 2; ++k) {
        const float re = m_output[k][0] * scale;
        const float im = m_output[k][1] * scale;
        spectrum[k] = std::sqrt(re * re + im * im);
    }
}

void FftwReferencePass::transformOnly()
{
    fftwf_execute(m_plan);
}

} // namespace korvex::bench
