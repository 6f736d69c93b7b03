// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvex {

// The windows the averaged spectrum offers, from the narrowest main lobe to the flattest top.
enum class SpectralWindow
{
    Rectangle,
    Hann,
    Hamming,
    Blackman,
    BlackmanHarris7,
    FlatTop,
};

constexpr SpectralWindow kSpectralWindows[] = {
    SpectralWindow::Rectangle,       SpectralWindow::Hann,
    SpectralWindow::Hamming,         SpectralWindow::Blackman,
    SpectralWindow::BlackmanHarris7, SpectralWindow::FlatTop,
};

// The short name used on the command line, in CSV headers and in JSON ("rect", "hann",
// "hamming", "blackman", "bh7", "flattop").
std::string SpectralWindowKey(SpectralWindow window);
// The name shown to the user ("Hann", "Blackman-Harris 7", ...).
std::string SpectralWindowTitle(SpectralWindow window);
bool ParseSpectralWindow(const std::string& key, SpectralWindow& window);

// The periodic (DFT-even) form for n samples, as spectral analysis uses it: the n samples of a
// window of period n, so that a segment's lines are exactly those of the cosine sum.
void MakeSpectralWindow(SpectralWindow window, int32_t n, std::vector<double>& weights);

// What a window does to a spectrum, computed from its weights.
struct WindowFactors
{
    // Mean of the weights: a line-centred tone's line is scaled by it.
    double coherentGain = 0.0;
    // Equivalent noise bandwidth in lines: n·Σw² / (Σw)². White noise spreads over this many
    // line widths of a line's response.
    double enbwLines = 0.0;
    // How much lower a tone halfway between two lines reads, in dB (a positive number).
    double scallopingLossDb = 0.0;
    double sum = 0.0;        // Σw
    double sumSquares = 0.0; // Σw²
};

WindowFactors MeasureWindowFactors(const std::vector<double>& weights);

} // namespace korvex
