// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

namespace korvex {

// Name of a rate index as shown in the rate list; "0" for an index outside 0..16.
QString RateName(int32_t spsSel, bool sinc3);

// Sample period in milliseconds of a rate index (0..16), single precision as the unit
// documents it; 0 for an index outside the table.
float RatePeriod(int32_t spsSel, bool sinc3);

// The model text the unit must report to "U?".
QString UnitName();

} // namespace korvex
