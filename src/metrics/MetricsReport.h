// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "metrics/SignalMetrics.h"

#include <QJsonObject>
#include <QString>

#include <vector>

namespace korvex {

// What the signal-characteristics window shows for a metric that does not apply.
inline const QString kNotApplicable = QStringLiteral("－");

// One line of the metrics block: a Japanese label and the value with its unit.
struct MetricsRow
{
    QString label;
    QString value;
};

// The state of the data in words, e.g. "単一トーン" or "入力がクリップしています".
QString MetricsConditionText(MetricsCondition condition);

// The metrics as the window and korvex-cli list them, in that order: the state first, then
// the single-tone, noise and DC metrics; a metric that does not apply reads "－".
std::vector<MetricsRow> MetricsRows(const SignalMetrics& metrics);

// The longest values a row can show, for the width of a window's value column.
std::vector<QString> MetricsWidestValues();

// The version of the metrics object's layout: 2 added the sine fit, the limits, the method of
// the harmonics and the reasons.
constexpr int kMetricsSchemaVersion = 2;

// The metrics for scripts, in SI units under fixed names (snr_db, noise_rms_v, ...); a
// metric that does not apply is null, and "reasons" names why under the same name.
QJsonObject MetricsJson(const SignalMetrics& metrics);

} // namespace korvex
