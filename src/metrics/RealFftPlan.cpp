// SPDX-License-Identifier: GPL-3.0-or-later
#include "metrics/RealFftPlan.h"

#include "core/FftwPlannerLock.h"

#include <fftw3.h>

namespace korvex {
namespace {

constexpr double kMeasuringSeconds = 0.25;

} // namespace

RealFftPlan::~RealFftPlan()
{
    release();
}

void RealFftPlan::release()
{
    std::lock_guard<std::mutex> guard(FftwPlannerLock());
    releaseLocked();
}

void RealFftPlan::releaseLocked()
{
    if (m_plan)
        fftw_destroy_plan(static_cast<fftw_plan>(m_plan));
    fftw_free(m_input);
    fftw_free(m_output);
    m_plan = nullptr;
    m_input = nullptr;
    m_output = nullptr;
    m_n = 0;
}

bool RealFftPlan::prepare(int32_t n)
{
    if (n == m_n && m_plan)
        return true;
    release();
    if (n < 2)
        return false;
    std::lock_guard<std::mutex> guard(FftwPlannerLock());
    const size_t count = static_cast<size_t>(n);
    m_input = fftw_alloc_real(count);
    fftw_complex* output = fftw_alloc_complex(count / 2 + 1);
    m_output = output;
    if (!m_input || !output) {
        releaseLocked();
        return false;
    }
    if (m_planning == FftPlanning::Measured) {
        // Unbounded, measuring takes seconds at 2^18 samples, so the search is cut off; the
        // first plan of a length pays that once, as FFTW keeps what it learnt for the rest of
        // the process. The time limit is the planner's global state, hence under its lock.
        fftw_set_timelimit(kMeasuringSeconds);
        m_plan = fftw_plan_dft_r2c_1d(n, m_input, output, FFTW_MEASURE);
        fftw_set_timelimit(FFTW_NO_TIMELIMIT);
    } else {
        m_plan = fftw_plan_dft_r2c_1d(n, m_input, output, FFTW_ESTIMATE);
    }
    if (!m_plan) {
        releaseLocked();
        return false;
    }
    m_n = n;
    return true;
}

const std::complex<double>* RealFftPlan::lines() const
{
    // fftw_complex is double[2], laid out as std::complex<double>.
    return reinterpret_cast<const std::complex<double>*>(m_output);
}

void RealFftPlan::execute()
{
    fftw_execute(static_cast<fftw_plan>(m_plan));
}

} // namespace korvex
