// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowOnEmulatedUnit.h"

#include "app/TFormRecording.h"
#include "noise/DensityFigures.h"
#include "noise/NoiseReport.h"
#include "noise_window/TFormNoise.h"
#include "recording/CodeArraySource.h"
#include "recording/ExactRate.h"
#include "recording/RecordingFileWriter.h"

#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <qcustomplot.h>

#include <gtest/gtest.h>

namespace korvex {
namespace {

// CH0 the default tone, CH1 0.1 V over 20 µV of noise.
EmulatedSignal NoiseBenchSignal()
{
    EmulatedSignal signal;
    QString error;
    // Each channel's components are separated by a comma and the channels by a semicolon; a parse
    // failure is only recorded as a test failure, and the signal is returned as parsed so far.
    EXPECT_TRUE(ParseEmulatedSignal(QStringLiteral("sine:1000:1.0,noise:0.00002;"
                                                   "dc:0.1,noise:0.00002"),
                                    signal, error));
    return signal;
}

class NoiseWindowTest : public test::WindowOnEmulatedUnit
{
protected:
    // Every test here runs against the two-channel bench signal instead of the fixture's default
    // signal.
    NoiseWindowTest() : WindowOnEmulatedUnit(NoiseBenchSignal()) {}

    // Opening goes through the menu, as a user would; the result is null when no noise form became
    // a child of the main window, which the tests assert against.
    TFormNoise* openNoiseWindow()
    {
        window->MenuMeasureNoise->trigger();
        return window->findChild<TFormNoise*>();
    }

    // Measures 16384 samples of CH1, which holds the 0.1 V level over 20 µV of noise; the fatal
    // checks end only this helper, not the calling test.
    void measureDc()
    {
        window->state().settings.DataCountMax = 16384;
        window->state().adSettingsEdit.ch_sel = 1;
        window->MeasureStartBtn->click();
        ASSERT_TRUE(test::RunEventLoopUntil([&] { return !window->state().measuring; }, 30000));
        ASSERT_TRUE(window->state().dataPresent);
    }

    // The values of the figures tab, by label.
    static QString shown(const TFormNoise& noise, const char* label)
    {
        // Searches the rows in order and returns the second column of the first row whose first
        // column equals the label; a missing row adds a failure and yields an empty string, so the
        // caller's comparison fails too.
        for (int row = 0; row < noise.FiguresTable->rowCount(); ++row)
            if (noise.FiguresTable->item(row, 0)->text() == QString::fromUtf8(label))
                return noise.FiguresTable->item(row, 1)->text();
        ADD_FAILURE() << "no row " << label;
        return {};
    }

    // Writes a recording at the exact rate for selector 10, with codes 1000 above mid-scale plus i
    // % 7; open, write and close are chained with && so the first failure skips the rest, and its
    // error text goes with the failure.
    QString writeRecording(const char* name, int64_t count)
    {
        RecordingMetadata m;
        m.sampleRateHz = ExactSampleRate(10, false);
        m.spsSel = 10;
        m.voltsPerCode = kConverterVoltsPerCode;
        m.startDateTime = "2026-12-13T06:25:00+00:00";
        m.program = "Korvex test";
        std::vector<int32_t> codes(static_cast<size_t>(count));
        for (int64_t i = 0; i < count; ++i)
            codes[static_cast<size_t>(i)] = kMidScaleCode + 1000 + static_cast<int32_t>(i % 7);
        const QString path = folder.path(QString::fromLatin1(name));
        RecordingFileWriter writer;
        std::string error;
        EXPECT_TRUE(writer.open(path, m, error) &&
                    writer.write(codes.data(), static_cast<int32_t>(count), error) &&
                    writer.close(error))
            << error;
        return path;
    }
};

TEST_F(NoiseWindowTest, ShowsTheFiguresOfThePresentData)
{
    TFormNoise* noise = openNoiseWindow();
    ASSERT_NE(noise, nullptr);
    EXPECT_TRUE(noise->isVisible());
    EXPECT_FALSE(noise->isModal());
    // Before any measurement the figures tab shows the no-figure mark.
    EXPECT_EQ(shown(*noise, "コード平均"), kNoFigure);
    measureDc();

    // The same figures as the analysis of the data set on its own, over the window's band.
    const std::unique_ptr<SampleSource> source = MakeDataSetSource(window->state().data, 1);
    NoiseSettings settings;
    settings.band = FrequencyBand{0.1, 10.0};
    settings.densitySegmentLength =
        DensitySegmentLength(source->format().sampleRateHz, source->sampleCount());
    NoiseAnalysis reference(settings);
    std::string error;
    ASSERT_TRUE(source->deliver(reference, error));
    const std::vector<NoiseRow> rows = NoiseRows(reference.figures());
    EXPECT_EQ(noise->FiguresTable->rowCount(), static_cast<int>(rows.size()));
    for (const NoiseRow& row : rows) {
        EXPECT_EQ(shown(*noise, row.label.toUtf8().constData()), row.value)
            << row.label.toStdString();
    }
    ASSERT_TRUE(noise->Figures().codeNoiseRms);
    // The RMS in codes converted to volts must come back to the 20 µV of noise given to CH1,
    // within 1.5 µV.
    EXPECT_NEAR(*noise->Figures().codeNoiseRms * kConverterVoltsPerCode, 20e-6, 1.5e-6);

    // The histogram's bars hold every sample; the Allan plot a point per octave.
    auto* bars = qobject_cast<QCPBars*>(noise->HistogramPlot->plottable(0));
    ASSERT_NE(bars, nullptr);
    double total = 0.0;
    // The bar heights are counts, so their sum equals the 16384 measured samples only when no
    // sample falls outside the bins.
    for (auto it = bars->data()->constBegin(); it != bars->data()->constEnd(); ++it)
        total += it->value;
    EXPECT_EQ(total, 16384.0);
    EXPECT_EQ(noise->AllanPlot->graph(0)->dataCount(),
              static_cast<int>(noise->Figures().allan.size()));
    EXPECT_GE(noise->Figures().allan.size(), 10u);

    // Resizable: the plots follow the window.
    const int before = noise->Tabs->currentWidget()->width();
    noise->resize(noise->width() + 200, noise->height() + 100);
    QCoreApplication::processEvents();
    EXPECT_GT(noise->Tabs->currentWidget()->width(), before);
}

TEST_F(NoiseWindowTest, AFileOpenedStaysUntilThePresentDataIsAskedForAgain)
{
    TFormNoise* noise = openNoiseWindow();
    const QString recording = writeRecording("r.flac", 5000);
    prompt.answerFileName(recording);
    noise->OpenFileBtn->click();
    EXPECT_EQ(noise->SourceLabel->text(), QStringLiteral("r.flac"));
    EXPECT_FALSE(noise->FollowsPresentData());
    EXPECT_EQ(noise->Figures().sampleCount, 5000);
    // Over 5000 samples, i % 7 makes 714 full cycles plus 0 and 1, a sum of 14995 and a mean of
    // 2.999, so the mean shows as 1003.00 codes above mid-scale.
    EXPECT_EQ(shown(*noise, "コード平均"), QStringLiteral("8389611.00"));

    measureDc();
    // A new measurement leaves the opened file's 5000-sample figures in place until the present
    // data is asked for.
    EXPECT_EQ(noise->Figures().sampleCount, 5000);
    noise->PresentDataBtn->click();
    EXPECT_EQ(noise->Figures().sampleCount, 16384);

    // A file that cannot be read is refused with a message; the figures stay.
    prompt.answerFileName(folder.write(QStringLiteral("bad.flac"), "no"));
    // The two-byte file cannot be read, so an error box is shown and the figures of the present
    // data remain.
    noise->OpenFileBtn->click();
    EXPECT_EQ(prompt.shown().back().icon, PromptIcon::Error);
    EXPECT_EQ(noise->Figures().sampleCount, 16384);
}

TEST_F(NoiseWindowTest, EachTabExportsItsDataAndItsPlot)
{
    TFormNoise* noise = openNoiseWindow();
    measureDc();
    struct Export
    {
        TFormNoise::Tab tab;
        const char* csvHeader;
        bool plot;
    };
    for (const Export& e : {Export{TFormNoise::Tab::Histogram, "code,count\n", true},
                            Export{TFormNoise::Tab::Figures, "figure,value\n", false},
                            Export{TFormNoise::Tab::Allan, "tau_s,adev_v", true},
                            Export{TFormNoise::Tab::Trend, "t_s,samples,mean_v", true}}) {
        // The tab index is the enum value cast to int, so the enum's order must match the tab
        // order.
        noise->Tabs->setCurrentIndex(static_cast<int>(e.tab));
        prompt.answerFileName(folder.path(QStringLiteral("out.csv")));
        noise->ExportCsvBtn->click();
        EXPECT_TRUE(folder.read(QStringLiteral("out.csv")).startsWith(e.csvHeader)) << e.csvHeader;
        EXPECT_EQ(noise->ExportPngBtn->isEnabled(), e.plot);
        // The figures tab has no plot, so its PNG button is disabled and the image exports are
        // skipped.
        if (!e.plot)
            continue;
        prompt.answerFileName(folder.path(QStringLiteral("out.png")));
        noise->ExportPngBtn->click();
        QImage image;
        EXPECT_TRUE(image.loadFromData(folder.read(QStringLiteral("out.png")), "PNG"));
        EXPECT_GE(image.width(), 640);
        prompt.answerFileName(folder.path(QStringLiteral("out.pdf")));
        noise->ExportPdfBtn->click();
        EXPECT_TRUE(folder.read(QStringLiteral("out.pdf")).startsWith("%PDF"));
    }
    const QByteArray histogram = folder.read(QStringLiteral("out.csv"));
    EXPECT_FALSE(histogram.isEmpty());
}

TEST_F(NoiseWindowTest, ARunningRecordingIsShownAsItArrives)
{
    TFormNoise* noise = openNoiseWindow();
    // The live input is fed directly, as a running recording feeds it: begin with the format, then
    // blocks that carry their first sample's index.
    SampleConsumer& live = noise->LiveInput();
    SampleStreamFormat format;
    format.sampleRateHz = 1000.0;
    format.voltsPerCode = kConverterVoltsPerCode;
    live.begin(format);
    std::vector<int32_t> codes(1000);
    std::vector<double> volts(1000);
    for (int32_t i = 0; i < 1000; ++i) {
        codes[static_cast<size_t>(i)] = kMidScaleCode + (i % 5);
        volts[static_cast<size_t>(i)] = (i % 5) * kConverterVoltsPerCode;
    }
    // Three blocks of 1000 samples at 1000 Hz, whose codes step 0 to 4 above mid-scale with
    // matching volts.
    for (int64_t block = 0; block < 3; ++block) {
        SampleBlock b;
        b.firstIndex = block * 1000;
        b.codes = codes.data();
        b.volts = volts.data();
        b.count = 1000;
        live.consume(b);
    }
    // The analysis catches up asynchronously, so the test waits until all 3000 samples have been
    // counted.
    ASSERT_TRUE(
        test::RunEventLoopUntil([&] { return noise->Figures().sampleCount == 3000; }, 30000));
    EXPECT_EQ(noise->SourceLabel->text(), QStringLiteral("記録中のデータ"));
    EXPECT_EQ(noise->Figures().trend.size(), 3u);
    // Ending the stream changes the label from data being recorded to recorded data.
    live.end();
    EXPECT_EQ(noise->SourceLabel->text(), QStringLiteral("記録したデータ"));
    // A measurement meanwhile does not replace the recording's figures.
    measureDc();
    EXPECT_EQ(noise->Figures().sampleCount, 3000);
}

TEST_F(NoiseWindowTest, FollowsARecordingStartedFromTheRecordingWindow)
{
    TFormNoise* noise = openNoiseWindow();
    window->MenuMeasureRecording->trigger();
    auto* recording = window->findChild<TFormRecording*>();
    ASSERT_NE(recording, nullptr);
    // The recording window is set to a file and a fixed duration of 2.0, then started; the noise
    // window must switch to the recording on its own.
    recording->EditFile->setText(folder.path(QStringLiteral("two.flac")));
    recording->RadioDuration->setChecked(true);
    recording->SpinDuration->setValue(2.0);
    recording->StartBtn->click();
    ASSERT_TRUE(recording->engine().recording());
    EXPECT_EQ(noise->SourceLabel->text(), QStringLiteral("記録中のデータ"));
    ASSERT_TRUE(test::RunEventLoopUntil([&] { return !recording->engine().recording(); }, 60000));
    EXPECT_EQ(noise->SourceLabel->text(), QStringLiteral("記録したデータ"));
    // Every sample written went through the analysis.
    EXPECT_EQ(noise->Figures().sampleCount, recording->engine().progress().samplesWritten);
    EXPECT_TRUE(noise->Figures().codeNoiseRms);
}

} // namespace
} // namespace korvex
