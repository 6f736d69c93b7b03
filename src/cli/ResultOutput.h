// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QString>

namespace korvex {

class TMeasureState;

// What korvex-cli prints for the measured data set.
struct ResultOptions
{
    bool metrics = false; // --metrics: the signal characteristics after the readouts
    bool json = false;    // --json: one JSON object instead of the text lines
};

// The readouts the main window shows (RMS, largest peak, resolution text) and, on request, the
// metrics block, as text lines with the window's Japanese labels or as one JSON object with
// SI units. The text is made before any file is written and printed after, so that a run
// whose file fails prints nothing.
QString ResultsText(const TMeasureState& state, const ResultOptions& options);

// Every JSON document korvex-cli prints carries the version of its layout at the top level;
// it goes up when a key changes meaning or goes away (new keys may come without it).
constexpr int kJsonSchemaVersion = 1;

// The document with its schema_version, as printed (indented, ending in a line feed).
QString JsonDocumentText(QJsonObject document);

} // namespace korvex
