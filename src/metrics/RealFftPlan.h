// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <complex>
#include <cstdint>

namespace korvex {

// How FFTW picks the plan for a length.
enum class FftPlanning
{
    // From its estimate of the cost: the same plan, and so the same rounding, in every run and
    // process, so korvex-cli and the windows give identical numbers.
    Estimated,
    // By timing candidates on this machine, cut off after a quarter of a second: the fastest
    // plan for work that transforms record after record of one length.
    Measured,
};

// A forward real-to-complex FFTW transform of one length in double precision, planned once
// and executed for every record or segment of that length. Its input and output arrays are
// FFTW's own aligned ones, so the transform runs on the fastest code FFTW has for the length.
class RealFftPlan
{
public:
    explicit RealFftPlan(FftPlanning planning = FftPlanning::Estimated) : m_planning(planning) {}
    ~RealFftPlan();
    RealFftPlan(const RealFftPlan&) = delete;
    RealFftPlan& operator=(const RealFftPlan&) = delete;

    // Plans for n samples (kept when the plan already is for n). False when FFTW cannot.
    bool prepare(int32_t n);
    int32_t size() const { return m_n; }

    // The n samples to transform; the transform may overwrite them.
    double* input() { return m_input; }
    // lines[k] = Σ x[j]·e^(-2πi·jk/n), k = 0 .. n/2, after execute().
    const std::complex<double>* lines() const;
    void execute();

private:
    void release();
    void releaseLocked(); // with the planner lock held

    FftPlanning m_planning;
    int32_t m_n = 0;
    double* m_input = nullptr;
    void* m_output = nullptr; // fftw_complex[n/2 + 1]
    void* m_plan = nullptr;   // fftw_plan
};

} // namespace korvex
