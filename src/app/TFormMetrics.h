// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/MeasureData.h"
#include "metrics/SignalMetrics.h"

#include <QWidget>

#include <vector>

class QLabel;

namespace korvex {

// The signal-characteristics window (計測 → 信号特性): a small window beside the main window
// listing the converter and signal metrics of the present data, one label and value per row.
// It is not modal and does not lock anything: it can stay open while measurements run, and
// the main window brings it up to date whenever the present data changes.
class TFormMetrics : public QWidget
{
    Q_OBJECT

public:
    explicit TFormMetrics(QWidget* parent = nullptr);

    // Shows the metrics of `data`, or every figure as "－" when there is no data (nullptr).
    void ShowDataSet(const TMeasureData* data);

    // The rows as shown: the label and the value of each metric, in the order of MetricsRows.
    std::vector<QLabel*> LabelNames;
    std::vector<QLabel*> LabelValues;

private:
    SignalMetricsAnalyser m_analyser;
};

} // namespace korvex
