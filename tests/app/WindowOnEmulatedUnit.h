// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/StatusBar.h"
#include "app/TFormMain.h"
#include "graphs/PaintBox.h"
#include "support/EventLoop.h"
#include "support/RecordingPrompt.h"
#include "support/TempFolder.h"
#include "unit_link/EmulatedFtDriver.h"
#include "unit_link/EmulatorClock.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace korvex::test {

// How many pixels of an image have the colour.
inline int PixelsOf(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour ? 1 : 0;
    }
    return count;
}

// Everything a user sees of the main window above its status bar, and its title.
struct WindowPicture
{
    QImage client;
    QImage spectrum;
    QImage wave;
    QStringList readouts;
    QString title;
};

// The main window after its first idle pass, on the emulated unit and a test clock, with the
// prompt seam answering and a temporary folder for its files.
class WindowOnEmulatedUnit : public ::testing::Test
{
protected:
    // The unit's signal is its default one unless a test brings its own.
    explicit WindowOnEmulatedUnit(const EmulatedSignal& signal = DefaultEmulatedSignal())
        : driver(signal, clock)
    {
    }

    void SetUp() override
    {
        // Each driver call lets 5 ms pass, more than a poll's records take at the fastest rate.
        clock.setStepPerReading(5'000'000);
        window = std::make_unique<TFormMain>(driver, options());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->state().firstIdle; }, 30000));
    }

    MainWindowOptions options() const
    {
        MainWindowOptions o;
        o.settingsPath = folder.path(QStringLiteral("Korvexini.prf"));
        return o;
    }

    // A measurement of 4096 samples of the unit's channel `channel` (CH0: a 1 kHz tone, CH1:
    // 50 Hz hum).
    void measure(int32_t channel = 0)
    {
        window->state().settings.DataCountSel = 2;
        window->state().settings.DataCountMax = 4096;
        window->state().adSettingsEdit.ch_sel = channel;
        window->MeasureStartBtn->click();
        ASSERT_TRUE(RunEventLoopUntil([&] { return !window->state().measuring; }, 30000));
        ASSERT_TRUE(window->state().dataPresent);
    }

    // The menu commands, each with the name its file dialog answers.
    void saveAs(const QString& answer) { answerAndTrigger(answer, window->MenuDataSave); }
    void loadData(const QString& path) { answerAndTrigger(path, window->MenuDataLoad); }
    void loadReference(const QString& path) { answerAndTrigger(path, window->MenuRefLoadFile); }
    void answerAndTrigger(const QString& fileName, QAction* command)
    {
        prompt.answerFileName(fileName);
        command->trigger();
    }

    QString panel(int index) const { return window->StatusBar1->panelText(index); }
    const QImage& spectrumImage() const { return window->PaintBox1->screen(); }
    const QImage& waveImage() const { return window->PaintBox3->screen(); }

    std::vector<int32_t> codes() const
    {
        const TMeasureData& data = window->state().data;
        return {data.codes, data.codes + data.ad_dnum};
    }

    WindowPicture picture() const
    {
        const QRect aboveStatusBar(0, 0, window->ClientArea->width(), window->StatusBar1->y());
        return {window->ClientArea->grab(aboveStatusBar).toImage(), spectrumImage(), waveImage(),
                QStringList{window->EditRMS->text(), window->LabelRMS->text(),
                            window->EditPeakVolt->text(), window->LabelPeakVolt->text(),
                            window->EditPeakdB->text(), window->LabelPeakdB->text(),
                            window->EditPeakHz->text()},
                window->windowTitle()};
    }

    static void expectSamePicture(const WindowPicture& a, const WindowPicture& b)
    {
        EXPECT_EQ(a.readouts, b.readouts);
        EXPECT_EQ(a.title, b.title);
        EXPECT_TRUE(a.spectrum == b.spectrum) << "the spectrum differs";
        EXPECT_TRUE(a.wave == b.wave) << "the waveform differs";
        EXPECT_TRUE(a.client == b.client) << "the window differs";
    }

    RecordingPrompt prompt;
    TempFolder folder;
    TestClock clock;
    EmulatedFtDriver driver;
    std::unique_ptr<TFormMain> window;
};

} // namespace korvex::test
