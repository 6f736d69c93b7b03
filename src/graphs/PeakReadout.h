// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace korvex {

// The texts of the peak readout: what the three peak edits show and the unit of the
// amplitude (also the caption of its unit label and the unit printed in the report).
struct TPeakReadout
{
    QString volt;
    QString dB;
    QString hz;
    QString unit;
};

} // namespace korvex
