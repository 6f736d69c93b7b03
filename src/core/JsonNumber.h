// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonValue>

#include <optional>

namespace korvex {

// A number for Korvex's JSON output, written in its shortest exact form: a float keeps its
// own shortest digits (7.6293945, not the 7.629394054412842 of the double it widens to), a
// double its shortest round-trip digits. A value that is not finite is null, as JSON has no
// infinity or NaN.
QJsonValue JsonNumber(double value);
QJsonValue JsonNumber(float value);

// A figure that may be missing: null when it is missing or not finite.
QJsonValue JsonNumber(const std::optional<double>& value);

} // namespace korvex
