// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/AnalysisSettings.h"
#include "core/MeasureData.h"
#include "core/AdUnitSettings.h"

#include <QByteArray>
#include <QString>

namespace korvex::bench {

// The data and FFT file formats done the plain way, as the yardstick for the benchmarks:
// every number through snprintf ("%d", "%.15G" with its exponent rewritten, "%.3f") and
// strtol / strtod, with the same settings head and line reader.
QByteArray ReferenceDataFile(const QString& identity, const AdUnitSettings& unit,
                             const TMeasureData& data, const AnalysisSettings& settings,
                             const AutoSaveSettings& autoSave);
QByteArray ReferenceFftFile(const QString& identity, const AdUnitSettings& unit,
                            const TMeasureData& data, const AnalysisSettings& settings,
                            const AutoSaveSettings& autoSave);

// Reads a data file into `data` (its arrays); false for a damaged file.
bool ReferenceReadDataFile(const QString& path, const QString& identity, TMeasureData& data);

} // namespace korvex::bench
