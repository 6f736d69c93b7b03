// SPDX-License-Identifier: GPL-3.0-or-later
#include "metrics/DoubleRealFft.h"

#include "core/FftwPlannerLock.h"

#include <fftw3.h>

namespace korvex {
namespace {

constexpr double kPlanningSeconds = 0.25;

} // namespace

DoubleRealFft::~DoubleRealFft()
{
    release();
}

bool DoubleRealFft::IsSize(int32_t n)
{
    return n >= kSmallest && n <= kLargest && (n & (n - 1)) == 0;
}

void DoubleRealFft::release()
{
    const std::lock_guard<std::mutex> guard(FftwPlannerLock());
    if (m_plan != nullptr)
        fftw_destroy_plan(m_plan);
    fftw_free(m_samples);
    fftw_free(m_lines);
    m_plan = nullptr;
    m_samples = nullptr;
    m_lines = nullptr;
    m_n = 0;
}

bool DoubleRealFft::prepare(int32_t n)
{
    if (!IsSize(n))
        return false;
    if (n == m_n)
        return true;
    release();
    const std::lock_guard<std::mutex> guard(FftwPlannerLock());
    m_samples = fftw_alloc_real(static_cast<size_t>(n));
    auto* lines = fftw_alloc_complex(static_cast<size_t>(n / 2 + 1));
    // fftw_complex is double[2], laid out as std::complex<double> is.
    m_lines = reinterpret_cast<std::complex<double>*>(lines);
    // Measuring picks a fast plan for this machine; unbounded it takes seconds at 2^18 samples,
    // so its search is cut off after a quarter of a second (the first record of a length pays
    // that once; FFTW keeps what it learnt for the rest of the process).
    fftw_set_timelimit(kPlanningSeconds);
    m_plan = fftw_plan_dft_r2c_1d(n, m_samples, lines, FFTW_MEASURE);
    fftw_set_timelimit(FFTW_NO_TIMELIMIT);
    if (m_plan == nullptr) {
        fftw_free(m_samples);
        fftw_free(m_lines);
        m_samples = nullptr;
        m_lines = nullptr;
        return false;
    }
    m_n = n;
    return true;
}

const std::complex<double>* DoubleRealFft::transform()
{
    fftw_execute(m_plan);
    return m_lines;
}

} // namespace korvex
