// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowOnEmulatedUnit.h"

#include "app/TFormMetrics.h"
#include "metrics/MetricsReport.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace korvex {
namespace {

// CH0 the bench tone, CH1 a DC level, both over 20 uV of noise.
EmulatedSignal BenchSignal()
{
    EmulatedSignal signal;
    QString error;
    EXPECT_TRUE(ParseEmulatedSignal(
        QStringLiteral("sine:1000:1.0,sine:2000:0.001,sine:3000:0.000316,noise:0.00002;"
                       "dc:0.1,noise:0.00002"),
        signal, error));
    return signal;
}

class MetricsWindowTest : public test::WindowOnEmulatedUnit
{
protected:
    MetricsWindowTest() : WindowOnEmulatedUnit(BenchSignal()) {}

    void SetUp() override
    {
        WindowOnEmulatedUnit::SetUp();
        if (HasFatalFailure())
            return;
        window->state().settings.DataCountMax = 16384;
    }

    // A measurement of the channel at the 16384 samples set above.
    void measure16384(int32_t channel)
    {
        window->state().adSettingsEdit.ch_sel = channel;
        window->MeasureStartBtn->click();
        ASSERT_TRUE(window->state().measuring);
        ASSERT_TRUE(test::RunEventLoopUntil([&] { return !window->state().measuring; }, 30000));
        ASSERT_TRUE(window->state().dataPresent);
    }

    TFormMetrics* metricsWindow() const { return window->findChild<TFormMetrics*>(); }

    // The values the window shows, row by row.
    std::vector<QString> shown() const
    {
        std::vector<QString> values;
        for (const QLabel* label : metricsWindow()->LabelValues)
            values.push_back(label->text());
        return values;
    }

    // The values the metrics of the present data give.
    std::vector<QString> expectedForPresentData() const
    {
        SignalMetricsAnalyser analyser;
        std::vector<QString> values;
        for (const MetricsRow& row : MetricsRows(analyser.analyse(window->state().data)))
            values.push_back(row.value);
        return values;
    }

    QString shownValue(const char* label) const
    {
        const TFormMetrics* metrics = metricsWindow();
        for (size_t i = 0; i < metrics->LabelNames.size(); ++i) {
            if (metrics->LabelNames[i]->text() == QString::fromUtf8(label))
                return metrics->LabelValues[i]->text();
        }
        ADD_FAILURE() << "no row " << label;
        return {};
    }
};

TEST_F(MetricsWindowTest, TheMeasureMenuOpensASmallWindowThatLocksNothing)
{
    EXPECT_EQ(window->MenuMeasureMetrics->text(), QStringLiteral("信号特性"));
    EXPECT_EQ(window->MenuMeasure->actions().indexOf(window->MenuMeasureMetrics), 1);
    EXPECT_EQ(metricsWindow(), nullptr); // nothing is made before it is asked for
    window->MenuMeasureMetrics->trigger();
    TFormMetrics* metrics = metricsWindow();
    ASSERT_NE(metrics, nullptr);
    EXPECT_TRUE(metrics->isVisible());
    EXPECT_TRUE(metrics->isWindow());
    EXPECT_FALSE(metrics->isModal());
    EXPECT_EQ(metrics->windowTitle(), QStringLiteral("信号特性"));
    EXPECT_LT(metrics->width(), window->width());
    // Without data every figure reads as not applicable.
    const std::vector<QString> values = shown();
    EXPECT_EQ(values[0], QStringLiteral("データがありません"));
    for (size_t i = 1; i < values.size(); ++i)
        EXPECT_EQ(values[i], QStringLiteral("－")) << i;
    // The main window goes on working with it open, and asking again opens no second one.
    EXPECT_TRUE(window->MeasureStartBtn->isEnabled());
    window->MenuMeasureMetrics->trigger();
    EXPECT_EQ(window->findChildren<TFormMetrics*>().size(), 1);
}

TEST_F(MetricsWindowTest, ShowsTheMetricsOfEachMeasurementAsItEnds)
{
    window->MenuMeasureMetrics->trigger();
    measure16384(0);
    EXPECT_EQ(shown(), expectedForPresentData());
    EXPECT_EQ(shownValue("信号"), QStringLiteral("単一トーン"));
    EXPECT_NEAR(shownValue("SNR").section(QLatin1Char(' '), 0, 0).toDouble(), 90.97, 0.5);
    EXPECT_NEAR(shownValue("THD (2～9次)").section(QLatin1Char(' '), 0, 0).toDouble(), -59.59, 0.5);
    EXPECT_EQ(shownValue("実効分解能"), QStringLiteral("－"));

    // A new measurement empties the window while it runs, then shows the DC input's figures.
    window->state().adSettingsEdit.ch_sel = 1;
    window->MeasureStartBtn->click();
    ASSERT_TRUE(window->state().measuring);
    EXPECT_EQ(shownValue("信号"), QStringLiteral("データがありません"));
    EXPECT_EQ(shownValue("SNR"), QStringLiteral("－"));
    ASSERT_TRUE(test::RunEventLoopUntil([&] { return !window->state().measuring; }, 30000));
    EXPECT_EQ(shown(), expectedForPresentData());
    EXPECT_EQ(shownValue("SNR"), QStringLiteral("－"));
    EXPECT_NEAR(shownValue("実効分解能").section(QLatin1Char(' '), 0, 0).toDouble(), 17.93, 0.1);
}

// A closed window is not kept up to date; opening it again shows the present data.
TEST_F(MetricsWindowTest, OpeningTheWindowAfterAMeasurementShowsItsFigures)
{
    window->MenuMeasureMetrics->trigger();
    metricsWindow()->close();
    measure16384(0);
    EXPECT_EQ(shownValue("信号"), QStringLiteral("データがありません"));
    window->MenuMeasureMetrics->trigger();
    EXPECT_EQ(shown(), expectedForPresentData());
    EXPECT_EQ(shownValue("信号"), QStringLiteral("単一トーン"));
}

} // namespace
} // namespace korvex
