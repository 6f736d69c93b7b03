#include "metrics/DoubleRealFft.h"

#include <fftw3.h>

#include <mutex>

namespace korvex {
namespace {

// FFTW's planner keeps global state: only its execution may run on several threads at once.
std::mutex& PlannerLock()
{
    static std::mutex lock;
    return lock;
}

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
    const std::lock_guard<std::mutex> guard(PlannerLock());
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
    const std::lock_guard<std::mutex> guard(PlannerLock());
    m_samples = fftw_alloc_real(static_cast<size_t>(n));
    auto* lines = fftw_alloc_complex(static_cast<size_t>(n / 2 + 1));
    // fftw_complex is double[2], laid out as std::complex<double> is.
    m_lines = reinterpret_cast<std::complex<double>*>(lines);
    // Measuring picks the fastest plan for this machine once; the record after record of the
    // same length that follows makes that worth its few milliseconds.
    m_plan = fftw_plan_dft_r2c_1d(n, m_samples, lines, FFTW_MEASURE);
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
