// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/MeasureData.h"
#include "files/SampleVolts.h"

namespace korvex {

class LineReader;
class TextWriter;

// The data section that follows the settings head of a data file: "D:", "ad_dnum:" with the
// sample count, "deltaF:" with the frequency step, one "code,voltage" line per sample and
// "END:". The caller makes sure the count and arrays describe a storable data set.
void WriteDataSection(TextWriter& out, const TMeasureData& data);

// Reads the data section directly after "GEND:" (comment lines aside). A count or step line
// carrying another key is passed over and the field keeps its value; the count that results
// must be one of the selectable counts (1024 .. 262144, a power of two). Reads exactly that
// many sample lines into data.codes and data.volts (with SampleVolts::CheckedOnly the volts
// are checked and data.volts is not written) and nothing after them. On failure the fields
// and arrays may hold part of the file, so callers read into scratch copies.
bool ReadDataSection(LineReader& in, TMeasureData& data, SampleVolts volts = SampleVolts::Kept);

// The table that follows the settings head of an FFT file: "FFT:", "fftnum:" with the line
// count M = ad_dnum / 2 - 1, "deltaF:", then for k = 1 .. M the frequency k * deltaF with
// three decimals, "Hz, " and spectrum[k] as float text, and "END:".
void WriteFFTSection(TextWriter& out, const TMeasureData& data);

} // namespace korvex
