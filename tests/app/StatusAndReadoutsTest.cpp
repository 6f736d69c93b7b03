// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StatusBar.h"
#include "app/TFormMain.h"
#include "app/WindowOnEmulatedUnit.h"
#include "app/measurement/DataSetOperations.h"
#include "app/measurement/StatusDetails.h"
#include "graphs/PaintBox.h"
#include "messages/StatusPanels.h"
#include "messages/TmyStatus.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace korvex {
namespace {

class TextPanels : public StatusPanels
{
public:
    int textWidth(const QString& text) const override { return static_cast<int>(text.size()); }
    void setPanelText(int index, const QString& text) override { texts[index] = text; }
    void setPanelWidth(int, int) override {}
    QString texts[3];
};

TEST(StatusStatistics, TheDeviationInVoltsIsTheExactOne)
{
    // Codes alternating between mid-scale and one above: 0.7071 codes, 210.7 nV. The whole
    // codes of the truncated deviation would read 0.
    TMeasureState state;
    state.dataPresent = true;
    state.settings.fSig_Volt = 1;
    state.data.ad_dnum = 1024;
    for (int32_t i = 0; i < state.data.ad_dnum; ++i)
        state.data.codes[i] = 0x800000 + (i % 2);
    state.codeStdDev = CodeDeviation(state.data, state.meanCode);
    ASSERT_NEAR(state.codeStdDev, 0.70710677f, 1e-6f);
    TextPanels panels;
    TmyStatus status(panels, QStringLiteral("KVX2200M"), 2);
    ShowStatisticsText(state, status);
    EXPECT_TRUE(panels.texts[2].endsWith(QStringLiteral(" / 標準偏差：210.734 nV")))
        << panels.texts[2].toStdString();
    // The figure in codes stays as it was.
    state.settings.fSig_Volt = 0;
    ShowStatisticsText(state, status);
    EXPECT_TRUE(panels.texts[2].endsWith(QStringLiteral(" / 標準偏差：0.7 digit")))
        << panels.texts[2].toStdString();
}

class StatusAndReadouts : public test::WindowOnEmulatedUnit
{
protected:
    // The spectrum line the peak readout shows.
    int32_t shownLine() const
    {
        return static_cast<int32_t>(std::lround(window->EditPeakHz->text().toDouble() /
                                                static_cast<double>(window->state().data.deltaF)));
    }
};

TEST_F(StatusAndReadouts, PeakSteppingByButtonsKeysAndPeaks)
{
    measure();
    const int32_t peak = shownLine();
    ASSERT_GT(peak, 20);
    EXPECT_TRUE(window->PeakFwdBtn->autoRepeat());
    EXPECT_TRUE(window->PeakBackBtn->autoRepeat());
    EXPECT_GE(window->PaintBox1->marker(), 0);
    const int markerAtPeak = window->PaintBox1->marker();

    struct Step
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int32_t lines;
    };
    const Step steps[] = {
        {Qt::Key_Right, Qt::NoModifier, 1},
        {Qt::Key_Left, Qt::NoModifier, -1},
        {Qt::Key_Left, Qt::ShiftModifier, -10},
        {Qt::Key_Right, Qt::ShiftModifier, 10},
    };
    for (const Step& s : steps) {
        const int32_t before = shownLine();
        QTest::keyClick(window.get(), s.key, s.modifiers);
        EXPECT_EQ(shownLine(), before + s.lines) << s.key << " " << s.modifiers;
    }
    // The readout's line is marked on the spectrum and the marker follows it.
    QTest::keyClick(window.get(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_GT(window->PaintBox1->marker(), markerAtPeak);
    // Ctrl steps from peak to peak: back down to the tone from above it.
    QTest::keyClick(window.get(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(shownLine(), peak);
    EXPECT_EQ(window->PaintBox1->marker(), markerAtPeak);
    // The keys rest while a command holds the controls.
    window->PeakFwdBtn->setEnabled(false);
    QTest::keyClick(window.get(), Qt::Key_Right);
    EXPECT_EQ(shownLine(), peak);
}

TEST_F(StatusAndReadouts, ALineBelowTheGraphReadsItsTrueLevel)
{
    measure();
    // The axis ends at -20 dBV: the noise between the lines lies below it.
    window->state().settings.fAbsoGraph = 1;
    window->state().settings.index_dB_max = 2;
    window->state().settings.index_dB_min = 4;
    QTest::mouseClick(window->PaintBox1, Qt::LeftButton, {},
                      QPoint(window->PaintBox1->width() - 20, 50));
    const TMeasureData& data = window->state().data;
    const int32_t line = shownLine();
    ASSERT_GT(line, 1);
    const double level = 20.0 * std::log10(static_cast<double>(data.spectrum[line]));
    ASSERT_LT(level, -40.0);
    EXPECT_NEAR(window->EditPeakdB->text().toDouble(), level, 0.01)
        << window->EditPeakdB->text().toStdString();
}

TEST_F(StatusAndReadouts, DroppedDataTakesItsUnitsAndLabelsAlong)
{
    const QString emptyMax = window->LabelVoltmax->text();
    measure();
    ASSERT_EQ(window->LabelPeakVolt->text(), QStringLiteral("mVrms"));
    ASSERT_NE(window->LabelVoltmax->text(), emptyMax);
    window->state().dataSaved = true;
    prompt.answerFileName(folder.path(QStringLiteral("next")));
    window->MenuFileNew->trigger();
    EXPECT_EQ(window->EditPeakVolt->text(), QStringLiteral("---"));
    EXPECT_EQ(window->LabelPeakVolt->text(), QStringLiteral("Vrms"));
    EXPECT_EQ(window->LabelVoltmax->text(), emptyMax);
    EXPECT_EQ(window->PaintBox1->marker(), -1);

    // A run of another length shows its own time span while it runs.
    window->state().settings.DataCountSel = 0;
    window->state().settings.DataCountMax = 1024;
    const QString endBefore = window->LabelTimeE->text();
    clock.setStepPerReading(100'000);
    window->MeasureStartBtn->click();
    ASSERT_TRUE(test::RunEventLoopUntil([&] { return window->state().receivedCount > 0; }, 30000));
    EXPECT_EQ(window->LabelTimeE->text(), QStringLiteral("32.77ms")); // 1024 / 31250 sps
    EXPECT_NE(window->LabelTimeE->text(), endBefore);
    window->MeasureStartBtn->click(); // stop
}

} // namespace
} // namespace korvex
