// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowOnEmulatedUnit.h"

#include <QMenu>

namespace korvex {
namespace {

using test::PixelsOf;
using test::WindowPicture;

const QRgb kRed = qRgb(0xFF, 0, 0);        // the default curve colour
const QRgb kGreen = qRgb(0, 0xFF, 0);      // the reference colour chosen here
const QRgb kMagenta = qRgb(0xFF, 0, 0xFF); // green XOR white
constexpr TColor kGreenColor = 0x0000FF00; // 0x00BBGGRR

class ReferenceMenu : public test::WindowOnEmulatedUnit
{
protected:
    // A data file of the 1 kHz tone on CH0, to load as the reference.
    QString referenceFile()
    {
        measure(0);
        saveAs(folder.path(QStringLiteral("ref")));
        prompt.clear();
        return folder.path(QStringLiteral("ref.DTA"));
    }

    void clearReference() { window->MenuRefClear->trigger(); }
};

TEST_F(ReferenceMenu, TheReferenceIsDrawnOverTheMeasurementAndClearedAgain)
{
    const QString reference = referenceFile();
    measure(1); // 50 Hz hum
    const WindowPicture alone = picture();
    window->StatusBar1Click(); // from the statistics to the resolution text
    const QString resolution = panel(2);
    window->state().settings.PenColorRefGraph = kGreenColor;

    loadReference(reference);
    ASSERT_EQ(prompt.shown().size(), 1u);
    EXPECT_EQ(prompt.shown()[0].caption, QStringLiteral("データファイル (*.DTA)|*.DTA"));
    EXPECT_EQ(prompt.shown()[0].text, reference); // the data file in use
    EXPECT_TRUE(window->state().refPresent);
    EXPECT_EQ(window->state().ref.ad_dnum, 4096);
    EXPECT_EQ(panel(1), QStringLiteral("参照データを読み込みました"));
    // Mask mode on the logarithmic axis: the colour itself on white, over both graphs.
    EXPECT_GT(PixelsOf(spectrumImage(), kGreen), 100);
    EXPECT_GT(PixelsOf(waveImage(), kGreen), 100);
    // The measurement, its readouts, its file and the title stay.
    EXPECT_GT(PixelsOf(spectrumImage(), kRed), 100);
    EXPECT_EQ(picture().readouts, alone.readouts);
    EXPECT_EQ(window->windowTitle(), alone.title);
    EXPECT_EQ(window->state().autoSave.DataFileName, reference);
    EXPECT_EQ(window->state().adSettings.ch_sel, 1);

    clearReference();
    EXPECT_FALSE(window->state().refPresent);
    EXPECT_EQ(window->state().ref.ad_dnum, 0);
    expectSamePicture(picture(), alone);
    EXPECT_TRUE(panel(1).isEmpty());
    EXPECT_EQ(panel(2), resolution);
    clearReference(); // nothing to clear: nothing happens
    EXPECT_EQ(panel(2), resolution);
    EXPECT_TRUE(prompt.texts().filter(QStringLiteral("でした")).isEmpty());
}

TEST_F(ReferenceMenu, TheReferenceStaysAcrossMeasurementsUntilCleared)
{
    const QString reference = referenceFile();
    window->state().settings.PenColorRefGraph = kGreenColor;
    loadReference(reference);
    for (int run = 0; run < 2; ++run) {
        measure(1);
        EXPECT_TRUE(window->state().refPresent) << run;
        EXPECT_GT(PixelsOf(spectrumImage(), kGreen), 100) << run;
        EXPECT_GT(PixelsOf(waveImage(), kGreen), 100) << run;
    }
    clearReference();
    EXPECT_EQ(PixelsOf(spectrumImage(), kGreen), 0);
    EXPECT_EQ(PixelsOf(waveImage(), kGreen), 0);
    EXPECT_GT(PixelsOf(spectrumImage(), kRed), 100);
}

TEST_F(ReferenceMenu, OnTheLinearAxisTheReferenceIsDrawnInXor)
{
    const QString reference = referenceFile();
    measure(1);
    window->state().settings.PenColorRefGraph = kGreenColor;
    window->state().settings.fLogGraph = 0;
    loadReference(reference);
    // On white the complement of the colour; nowhere the colour itself.
    EXPECT_GT(PixelsOf(spectrumImage(), kMagenta), 100);
    EXPECT_EQ(PixelsOf(spectrumImage(), kGreen), 0);
    clearReference();
    EXPECT_EQ(PixelsOf(spectrumImage(), kMagenta), 0);
}

TEST_F(ReferenceMenu, AReferenceAloneIsDrawnAndClicksOnTheSpectrumDoNothing)
{
    const QString reference = referenceFile();
    prompt.answerFileName(folder.path(QStringLiteral("next")));
    window->MenuFileNew->trigger(); // the saved data goes
    ASSERT_FALSE(window->state().dataPresent);

    // Before any data a click on the spectrum changes no readout.
    QTest::mouseClick(window->PaintBox1, Qt::LeftButton, {}, QPoint(300, 50));
    EXPECT_EQ(window->EditPeakHz->text(), QStringLiteral("---"));

    window->state().settings.PenColorRefGraph = kGreenColor;
    loadReference(reference);
    EXPECT_GT(PixelsOf(spectrumImage(), kGreen), 100);
    EXPECT_GT(PixelsOf(waveImage(), kGreen), 100);
    EXPECT_EQ(PixelsOf(spectrumImage(), kRed), 0);
    QTest::mouseClick(window->PaintBox1, Qt::LeftButton, {}, QPoint(300, 50));
    EXPECT_EQ(window->EditPeakHz->text(), QStringLiteral("---"));
    EXPECT_EQ(window->EditRMS->text(), QStringLiteral("---"));
    // The reference names no data file of the measurement.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Korvex : 無題"));

    clearReference();
    EXPECT_EQ(PixelsOf(spectrumImage(), kGreen), 0);
    EXPECT_TRUE(panel(2).isEmpty()); // no data: no resolution text
}

} // namespace
} // namespace korvex
