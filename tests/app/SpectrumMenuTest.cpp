// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowOnEmulatedUnit.h"

#include "app/TFormRecording.h"
#include "spectrum/TFormSpectrum.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <qcustomplot.h>

namespace korvex {
namespace {

class SpectrumMenuTest : public test::WindowOnEmulatedUnit
{
protected:
    TFormSpectrum* open()
    {
        window->MenuMeasureSpectrum->trigger();
        return window->findChild<TFormSpectrum*>();
    }
};

// 計測 → スペクトル解析 shows the present data's averaged spectrum, follows new data and
// draws the reference beside it.
TEST_F(SpectrumMenuTest, ShowsThePresentDataAndFollowsIt)
{
    EXPECT_EQ(window->MenuMeasureSpectrum->text(), QStringLiteral("スペクトル解析"));
    TFormSpectrum* spectrum = open();
    ASSERT_NE(spectrum, nullptr);
    EXPECT_TRUE(spectrum->isWindow());
    EXPECT_FALSE(spectrum->isModal());
    EXPECT_EQ(spectrum->Plot->graph(0)->dataCount(), 0); // no data yet

    spectrum->SegmentBox->setCurrentIndex(spectrum->SegmentBox->findData(1024));
    measure();
    // 4096 samples in 1024-sample segments at 50 % overlap.
    EXPECT_EQ(spectrum->AveragesLabel->text(), QStringLiteral("平均回数: 7"));
    EXPECT_EQ(spectrum->Plot->graph(0)->dataCount(), 513);

    const QString saved = folder.path(QStringLiteral("ref.DTA"));
    saveAs(saved);
    loadReference(saved);
    EXPECT_TRUE(spectrum->Session().hasReference());
    EXPECT_EQ(spectrum->Plot->graph(1)->dataCount(), 513);
    // The emulated unit's default tone is found at its line.
    spectrum->PeakSearchClick();
    EXPECT_GT(spectrum->Session().markerLine(0), 0);
}

// A recording running while the window is open is averaged as it arrives.
TEST_F(SpectrumMenuTest, AveragesARunningRecording)
{
    TFormSpectrum* spectrum = open();
    spectrum->SegmentBox->setCurrentIndex(spectrum->SegmentBox->findData(4096));
    window->MenuMeasureRecording->trigger();
    auto* recording = window->findChild<TFormRecording*>();
    ASSERT_NE(recording, nullptr);
    recording->EditFile->setText(folder.path(QStringLiteral("live.flac")));
    recording->RadioDuration->setChecked(true);
    recording->SpinDuration->setValue(2.0);
    recording->StartBtn->click();
    ASSERT_TRUE(recording->engine().recording());
    EXPECT_TRUE(spectrum->Session().name().find("連続記録") != std::string::npos);
    // Segments of 4096 samples at 50 % overlap arrive every 2048 samples (about 65 ms).
    EXPECT_TRUE(test::RunEventLoopUntil(
        [&] { return spectrum->Session().spectrum().averages >= 3; }, 60000));
    ASSERT_TRUE(test::RunEventLoopUntil([&] { return !recording->engine().recording(); }, 60000));
    // 62500 samples: 29 segments, all of them averaged.
    EXPECT_EQ(spectrum->Session().spectrum().averages, 29);
    EXPECT_EQ(spectrum->AveragesLabel->text(), QStringLiteral("平均回数: 29"));
}

} // namespace
} // namespace korvex
