// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace korvex {

// The first line of each of the program's files.
constexpr const char* kSettingsFileIdentity = "Korvexini";
constexpr const char* kDataFileIdentity = "DataFile:Korvex";
constexpr const char* kFftFileIdentity = "DataFile:Korvex_FFT";

} // namespace korvex
