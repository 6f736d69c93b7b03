// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TFormMetrics.h"

#include "metrics/MetricsReport.h"

#include <QGridLayout>
#include <QLabel>

#include <algorithm>

namespace korvex {

TFormMetrics::TFormMetrics(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setWindowTitle(QStringLiteral("信号特性"));
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(4);
    // The rows are fixed; only their values change with the data. The value column is as wide
    // as the widest value it can show, so the fixed window never cuts one off.
    const std::vector<MetricsRow> rows = MetricsRows(SignalMetrics{});
    int widest = 0;
    for (const QString& sample : MetricsWidestValues())
        widest = std::max(widest, fontMetrics().horizontalAdvance(sample));
    for (size_t i = 0; i < rows.size(); ++i) {
        auto* name = new QLabel(rows[i].label, this);
        auto* value = new QLabel(rows[i].value, this);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setMinimumWidth(widest);
        grid->addWidget(name, static_cast<int>(i), 0);
        grid->addWidget(value, static_cast<int>(i), 1);
        LabelNames.push_back(name);
        LabelValues.push_back(value);
    }
    setFixedSize(sizeHint());
}

void TFormMetrics::ShowDataSet(const TMeasureData* data)
{
    const SignalMetrics metrics = data ? m_analyser.analyse(*data) : SignalMetrics{};
    const std::vector<MetricsRow> rows = MetricsRows(metrics);
    for (size_t i = 0; i < rows.size() && i < LabelValues.size(); ++i)
        LabelValues[i]->setText(rows[i].value);
}

} // namespace korvex
