// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace korvex {

// What a data file's reader does with the voltage column. Every reader that loads a data set
// converts its codes again, so the column's values need not be kept; its texts are checked
// all the same, since a file with a damaged or out-of-range voltage is refused.
enum class SampleVolts
{
    Kept,        // read into the data set's volts
    CheckedOnly, // checked as they would be read; the data set's volts are left as they were
};

} // namespace korvex
