// SPDX-License-Identifier: GPL-3.0-or-later
// The spectrum analysis window driven through its controls on the offscreen platform.
#include "recording/CodeArraySource.h"
#include "spectrum/SpectrumExport.h"
#include "spectrum/TFormSpectrum.h"
#include "support/EventLoop.h"
#include "support/PdfTools.h"
#include "support/RecordingPrompt.h"
#include "support/TempFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QTest>

#include <gtest/gtest.h>

#include <qcustomplot.h>

#include <cmath>
#include <random>

namespace korvex {
namespace {

constexpr double kRate = 31250.0;
// 2.5 V over 2^23 codes, the scale the codes below are built with and read back with.
constexpr double kVoltsPerCode = 2.5 / 8388608.0;

SampleStreamFormat Format()
{
    SampleStreamFormat format;
    format.sampleRateHz = kRate;
    format.voltsPerCode = kVoltsPerCode;
    return format;
}

// A 1 V-peak tone on line 512 of 4096-sample segments (3906.25 Hz) with its second harmonic
// 40 dB down, and white noise 100 dB down.
std::vector<int32_t> ToneCodes(int32_t count)
{
    constexpr double kTwoPi = 6.283185307179586476925286766559;
    // A fixed seed keeps the noise, and so every figure the tests check, the same on each run.
    std::mt19937_64 generator(25);
    std::normal_distribution<double> noise(0.0, 1e-5);
    std::vector<int32_t> codes(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const double phase = std::fmod(512.0 * i / 4096.0, 1.0);
        // A second harmonic of 0.01 sits 40 dB below the 1 V tone, and noise with a 1e-5 V
        // deviation sits 100 dB below.
        const double volts =
            std::sin(kTwoPi * phase) + 0.01 * std::sin(2.0 * kTwoPi * phase) + noise(generator);
        // Codes are offset by 0x800000, which the live test subtracts again before scaling back to
        // volts; 1 V becomes about 3355443 codes above the offset.
        codes[static_cast<size_t>(i)] =
            0x800000 + static_cast<int32_t>(std::lround(volts / kVoltsPerCode));
    }
    return codes;
}

// The prompt and folder are declared before the window, so they are built before it and destroyed
// after it.
class SpectrumWindowTest : public ::testing::Test
{
protected:
    SpectrumWindowTest()
    {
        // Segment length and unit are chosen before the source is shown, so the spectrum the tests
        // check right after construction uses 4096-sample segments and dBV.
        window.SegmentBox->setCurrentIndex(window.SegmentBox->findData(4096));
        window.UnitBox->setCurrentIndex(
            window.UnitBox->findData(static_cast<int>(SpectrumUnit::Dbv)));
        window.show();
        window.ShowSource(std::make_unique<CodeArraySource>(Format(), ToneCodes(32768)),
                          QStringLiteral("tone"));
    }

    test::RecordingPrompt prompt;
    test::TempFolder folder;
    TFormSpectrum window;
};

TEST_F(SpectrumWindowTest, ShowsTheAveragedSpectrumWithItsFigures)
{
    // 32768 samples in 4096-sample segments at 50 % overlap: 15 segments.
    EXPECT_EQ(window.AveragesLabel->text(), QStringLiteral("平均回数: 15"));
    // 31250 / 4096 = 7.6294 Hz a line, shown to two decimals.
    EXPECT_TRUE(window.LineWidthLabel->text().contains(QStringLiteral("7.63 Hz")))
        << window.LineWidthLabel->text().toStdString();
    // 1.5000 lines is the Hann window's ENBW (0.375 / 0.25 from its cosine sum), so that is the
    // window in use before any choice is made.
    EXPECT_TRUE(window.EnbwLabel->text().contains(QStringLiteral("1.5000")));
    // 4096 / 2 + 1 = 2049 lines from DC to Nyquist.
    EXPECT_EQ(window.Plot->graph(0)->dataCount(), 2049);
    EXPECT_FALSE(window.ProblemLabel->isVisible());

    // Another window and averaging re-analyse at once.
    window.WindowBox->setCurrentIndex(
        window.WindowBox->findData(static_cast<int>(SpectralWindow::FlatTop)));
    window.AveragingBox->setCurrentIndex(
        window.AveragingBox->findData(static_cast<int>(AveragingMode::LinearLast)));
    EXPECT_EQ(window.Session().settings().window, SpectralWindow::FlatTop);
    // LinearLast still shows all 15 averages here; once the last count is 4, only the 4 kept
    // segments are counted.
    EXPECT_EQ(window.AveragesLabel->text(), QStringLiteral("平均回数: 15"));
    window.LastCountEdit->setValue(4);
    EXPECT_EQ(window.AveragesLabel->text(), QStringLiteral("平均回数: 4"));
    // 3.7702 lines is the flat-top's ENBW, its mean square over a0² from the cosine coefficients.
    EXPECT_TRUE(window.EnbwLabel->text().contains(QStringLiteral("3.7702")));
}

TEST_F(SpectrumWindowTest, MarkersFindPeaksStepAndShowHarmonics)
{
    window.PeakSearchClick();
    EXPECT_EQ(window.Session().markerLine(0), 512);
    // A line-centred 1 V-peak tone reads -3.01 dBV.
    EXPECT_TRUE(window.Marker1Label->text().contains(QStringLiteral("3906.25")));
    EXPECT_TRUE(window.Marker1Label->text().contains(QStringLiteral("-3.01 dBV")))
        << window.Marker1Label->text().toStdString();

    window.Plot->setFocus();
    // Plain arrows step the active marker one line; with Shift they jump to the next peak in that
    // direction.
    QTest::keyClick(window.Plot, Qt::Key_Right);
    QTest::keyClick(window.Plot, Qt::Key_Right);
    EXPECT_EQ(window.Session().markerLine(0), 514);
    QTest::keyClick(window.Plot, Qt::Key_Left);
    EXPECT_EQ(window.Session().markerLine(0), 513);
    QTest::keyClick(window.Plot, Qt::Key_Left, Qt::ShiftModifier); // back onto the tone
    EXPECT_EQ(window.Session().markerLine(0), 512);

    // The second marker goes to the next peak right of the tone: its harmonic.
    QTest::keyClick(window.Plot, Qt::Key_2);
    // Key 2 made the second marker active, so this search and the Shift step move it and leave
    // marker 1 on the tone.
    window.PeakSearchClick();
    QTest::keyClick(window.Plot, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(window.Session().markerLine(1), 1024);
    // The delta from marker 1 to marker 2 is 512 lines, or 3906.25 Hz, with the harmonic 40 dB
    // down.
    EXPECT_TRUE(window.DeltaLabel->text().contains(QStringLiteral("3906.25")));
    EXPECT_TRUE(window.DeltaLabel->text().contains(QStringLiteral("-40.0")))
        << window.DeltaLabel->text().toStdString();

    QTest::keyClick(window.Plot, Qt::Key_1);
    window.PeakSearchClick();
    // The harmonic readings are taken from marker 1, which is back on the tone.
    window.HarmonicsCheck->setChecked(true);
    const QStringList harmonics = window.HarmonicsLabel->text().split(QLatin1Char('\n'));
    // There is one line each for harmonics 2 to 9, so index 0 is H2 and index 3 is H5.
    ASSERT_EQ(harmonics.size(), 8);
    EXPECT_TRUE(harmonics[0].startsWith(QStringLiteral("H2: 7812.5")));
    EXPECT_TRUE(harmonics[0].contains(QStringLiteral("-40.00 dBc"))) << harmonics[0].toStdString();
    // Harmonic 5 (19531.25 Hz) folds back to 11718.75 Hz.
    EXPECT_TRUE(harmonics[3].startsWith(QStringLiteral("H5: 11718.75")));

    // A click on the plot places the active marker on the nearest line.
    const int x = static_cast<int>(window.Plot->xAxis->coordToPixel(1000.0 * 7.62939453125));
    const int y = window.Plot->height() / 2;
    QTest::mouseClick(window.Plot, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    EXPECT_NEAR(window.Session().markerLine(0), 1000, 4); // a pixel spans about 3 lines
}

TEST_F(SpectrumWindowTest, ZoomAndLogarithmicAxes)
{
    // The axis is narrowed first so the reset has something to undo; the reset brings the upper
    // limit back to Nyquist, 15625 Hz.
    window.Plot->xAxis->setRange(3000.0, 4000.0);
    window.ResetZoomClick();
    EXPECT_DOUBLE_EQ(window.Plot->xAxis->range().upper, kRate / 2.0);
    window.LogFrequencyCheck->setChecked(true);
    EXPECT_EQ(window.Plot->xAxis->scaleType(), QCPAxis::stLogarithmic);
    EXPECT_EQ(window.Plot->graph(0)->dataCount(), 2048); // DC has no place on it
    window.UnitBox->setCurrentIndex(
        window.UnitBox->findData(static_cast<int>(SpectrumUnit::VoltsPerRootHz)));
    // Switching to V/√Hz, a linear unit, also switches the value axis to logarithmic.
    EXPECT_EQ(window.Plot->yAxis->scaleType(), QCPAxis::stLogarithmic);
}

TEST_F(SpectrumWindowTest, ExportsWhatIsShown)
{
    const QString csv = folder.path(QStringLiteral("s.csv"));
    // The recording prompt answers the next file dialog with this path, so the export writes
    // there.
    prompt.answerFileName(csv);
    window.ExportCsvClick();
    // The expected file is built from the same inputs the window has: the name given to
    // ShowSource, its session settings and the dBV unit chosen in the fixture.
    SpectrumExportInfo info;
    info.input = "tone";
    info.settings = window.Session().settings();
    info.unit = SpectrumUnit::Dbv;
    EXPECT_EQ(folder.read(QStringLiteral("s.csv")).toStdString(),
              SpectrumCsv(info, window.Session().spectrum()));

    prompt.answerFileName(folder.path(QStringLiteral("s.png")));
    window.ExportPngClick();
    // A PNG file begins with the PNG signature bytes.
    EXPECT_TRUE(folder.read(QStringLiteral("s.png")).startsWith("\x89PNG"));

    const QString pdf = folder.path(QStringLiteral("s.pdf"));
    prompt.answerFileName(pdf);
    window.ExportPdfClick();
    // PdfInfo must report exactly one page, and the text must include the averages figure.
    EXPECT_TRUE(test::PdfInfo(pdf).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    EXPECT_TRUE(test::PdfText(pdf).contains(QStringLiteral("平均回数 15")));

    // The window prints itself on one page (here to a PDF printer).
    const QString printed = folder.path(QStringLiteral("printed.pdf"));
    // The printer the window prints to is pointed at a PDF file, so its output can be checked like
    // the export.
    prompt.answerPrinter([printed](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
    });
    window.PrintClick();
    EXPECT_TRUE(
        test::PdfInfo(printed).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    EXPECT_TRUE(test::PdfText(printed).contains(QStringLiteral("平均回数 15")));

    // A folder that cannot take the file gets a message and nothing else.
    prompt.answerFileName(folder.path(QStringLiteral("no/such/folder/s.csv")));
    window.ExportCsvClick();
    ASSERT_FALSE(prompt.shown().empty());
    // The last thing shown must be a message.
    EXPECT_EQ(prompt.shown().back().kind, QStringLiteral("message"));
}

TEST_F(SpectrumWindowTest, TooLittleDataAndLiveData)
{
    // 1000 samples are fewer than one 4096-sample segment, which gives no spectrum, a visible
    // problem label and an empty graph.
    window.ShowSource(std::make_unique<CodeArraySource>(Format(), ToneCodes(1000)),
                      QStringLiteral("short"));
    EXPECT_TRUE(window.ProblemLabel->isVisible());
    EXPECT_TRUE(window.ProblemLabel->text().contains(QStringLiteral("fewer than one segment")));
    EXPECT_EQ(window.Plot->graph(0)->dataCount(), 0);
    window.PeakSearchClick(); // nothing to search: no crash, no marker
    EXPECT_EQ(window.Marker1Label->text(), QStringLiteral("1: -"));

    // A live stream: blocks arrive, and the plot follows on its own.
    window.BeginLive(QStringLiteral("live"));
    SampleConsumer& live = window.LiveConsumer();
    live.begin(Format());
    const std::vector<int32_t> codes = ToneCodes(8192);
    std::vector<double> volts(codes.size());
    // The inverse of ToneCodes' offset and scale, since the block carries both codes and volts.
    for (size_t i = 0; i < codes.size(); ++i)
        volts[i] = (codes[i] - 0x800000) * kVoltsPerCode;
    SampleBlock block;
    block.codes = codes.data();
    block.volts = volts.data();
    block.count = static_cast<int32_t>(codes.size());
    live.consume(block);
    // The labels follow through the event loop, so the test spins it until 8192 samples give 1 +
    // (8192 - 4096) / 2048 = 3 averages, or until the wait runs out.
    EXPECT_TRUE(test::RunEventLoopUntil(
        [&] { return window.AveragesLabel->text() == QStringLiteral("平均回数: 3"); }, 30000));
    EXPECT_EQ(window.Plot->graph(0)->dataCount(), 2049);
    window.EndLive();
}

} // namespace
} // namespace korvex
