// SPDX-License-Identifier: GPL-3.0-or-later
#include "GraphTestData.h"
#include "graphs/PaintBox.h"
#include "graphs/PeakReadoutText.h"
#include "graphs/PixelMath.h"
#include "graphs/TGraph_FFT.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace korvex {
namespace {

// Labels 0 to 16 carry the frequency axis under the spectrum, and the decibel labels start at this
// index.
constexpr int kFrequencyLabels = 17;
// The decibel labels take indices 17 to 37, so the waveform labels begin at 17 + 21 = 38, the
// value of Voltmax.
constexpr int kDecibelLabels = 21;
// Indices of the six waveform labels in the label list, 38 to 43, which end the list of 44.
enum Wave
{
    Voltmax = 38,
    Voltzero,
    Voltmin,
    VoltUnit,
    TimeS,
    TimeE
};

// One past the label's last column. The tests compare it with 54, two pixels left of the boxes at
// x = 56, and with 680 = 56 + 624, the boxes' right edge.
int rightEdge(const QLabel* label)
{
    return label->x() + label->width();
}

// The main window's client area as the graph drawer sees it: two paint boxes and the 44 axis
// labels on one 812 x 474 widget, in the application font.
class GraphFrameTest : public ::testing::Test
{
protected:
    // Every label and both boxes start hidden, so any that a test finds shown were shown by the
    // graph's layout. The lambda reads outerSize on each call, so a test that assigns outerSize
    // before relayout() lays the graph out for that window size.
    GraphFrameTest()
    {
        client.resize(812, 474);
        spectrumBox = new PaintBox(&client);
        waveBox = new PaintBox(&client);
        const char* const waveTexts[] = {"+1V", "0", "-1V", "V", "0", "100ms"};
        for (int i = 0; i < TGraph_FFT::kLabelCount; ++i) {
            labels[i] = new QLabel(&client);
            // Only the six waveform labels get a starting text: index Voltmax takes waveTexts[0],
            // and so on up to TimeE, which takes waveTexts[5].
            if (i >= Voltmax)
                labels[i]->setText(QString::fromLatin1(waveTexts[i - Voltmax]));
            labels[i]->hide();
        }
        spectrumBox->hide();
        waveBox->hide();
        graph = std::make_unique<TGraph_FFT>(spectrumBox, waveBox, labels, ref.data, data.data,
                                             unit, settings, [this] { return outerSize; });
        client.show();
    }

    // What the main window does at its first idle pass and after every resize.
    void relayout()
    {
        graph->UpdateScales();
        graph->LayoutGraphs();
        graph->ResizeBitmaps();
        graph->ClearGraphs();
        graph->CopyToScreen();
    }

    // A measured spectrum: 2048 samples at 31250 sps, a 0.5 Vrms line at bin 40.
    void measureSpectrum()
    {
        // 2048 samples give 2048 / 2 + 1 = 1025 spectrum values. 15.625 Hz is 31250 / 2048, so bin
        // 40 lies at 625 Hz.
        data.resize(2048);
        data.data.deltaF = 15.625f;
        for (size_t k = 1; k < data.spectrum.size(); ++k)
            data.spectrum[k] = 2.0e-4f * static_cast<float>(1 + k % 5);
        data.spectrum[40] = 0.5f;
        // After resize the codes are all mid-scale, so the volts and their maximum, minimum and
        // mean all come out zero.
        data.convertCodes();
    }

    QLabel* label(int i) const { return labels[static_cast<size_t>(i)]; }
    QString text(int i) const { return label(i)->text(); }

    test::Record ref;
    test::Record data;
    AdUnitSettings unit;
    AnalysisSettings settings;
    QSize outerSize{820, 520}; // the 812 x 474 client and the window frame
    QWidget client;
    PaintBox* spectrumBox = nullptr;
    PaintBox* waveBox = nullptr;
    TGraph_FFT::LabelList labels{};
    std::unique_ptr<TGraph_FFT> graph;
};

TEST_F(GraphFrameTest, SmallestWindowWithTheWaveformHasTwoBoxesOf624By187)
{
    relayout();
    // The wave box bottom is at 16 + 187 = 203, 25 pixels above the spectrum box at 228.
    EXPECT_EQ(waveBox->geometry(), QRect(56, 16, 624, 187));
    EXPECT_EQ(spectrumBox->geometry(), QRect(56, 228, 624, 187));
    // Each bitmap is its box less a one-pixel frame on every side: 624 - 2 by 187 - 2.
    EXPECT_EQ(graph->spectrumBitmap().size(), QSize(622, 185));
    EXPECT_EQ(graph->waveBitmap().size(), QSize(622, 185));
    EXPECT_FALSE(spectrumBox->isHidden());
    EXPECT_FALSE(waveBox->isHidden());
    for (int i = Voltmax; i <= TimeE; ++i)
        EXPECT_FALSE(label(i)->isHidden()) << i;
}

TEST_F(GraphFrameTest, LargestWindowGrowsBothBoxes)
{
    // This window is 140 x 90 pixels larger than the default 820 x 520. Each box gets the whole
    // extra width (624 + 140 = 764) and half the extra height (187 + 45 = 232), and the spectrum
    // box moves down to 16 + 232 + 25 = 273.
    outerSize = QSize(960, 610);
    relayout();
    EXPECT_EQ(waveBox->geometry(), QRect(56, 16, 764, 232));
    EXPECT_EQ(spectrumBox->geometry(), QRect(56, 273, 764, 232));
    EXPECT_EQ(graph->spectrumBitmap().size(), QSize(762, 230));
}

TEST_F(GraphFrameTest, WithoutTheWaveformTheSpectrumTakesTheWholeHeight)
{
    relayout();
    settings.fWaveGraph = 0;
    // The first pass laid out both graphs, so this pass shows what turning the waveform off
    // changes.
    relayout();
    // The spectrum box moves up to the waveform's old top at y = 16.
    EXPECT_EQ(spectrumBox->geometry(), QRect(56, 16, 624, 400));
    EXPECT_EQ(graph->spectrumBitmap().size(), QSize(622, 398));
    EXPECT_TRUE(waveBox->isHidden());
    for (int i = Voltmax; i <= TimeE; ++i)
        EXPECT_TRUE(label(i)->isHidden()) << i;
    EXPECT_EQ(graph->waveBitmap().size(), QSize(622, 185)); // kept as it was
    // Frequency labels stand 5 pixels under the box bottom, as at 228 + 187 + 5 = 420 when the
    // waveform is shown.
    EXPECT_EQ(label(0)->y(), 16 + 400 + 5);
}

TEST_F(GraphFrameTest, ScreenShowsABlackFrameAroundTheBitmap)
{
    relayout();
    for (PaintBox* box : {spectrumBox, waveBox}) {
        const QImage& screen = box->screen();
        ASSERT_EQ(screen.size(), QSize(624, 187));
        // Checks the four corners and one point on each side of the frame.
        for (QPoint p : {QPoint(0, 0), QPoint(623, 0), QPoint(0, 186), QPoint(623, 186),
                         QPoint(300, 0), QPoint(0, 90), QPoint(623, 90), QPoint(300, 186)})
            EXPECT_EQ(screen.pixel(p), qRgb(0, 0, 0));
    }
    // The bitmap sits inside the frame at offset (1, 1), pixel for pixel.
    EXPECT_EQ(spectrumBox->screen().copy(1, 1, 622, 185), graph->spectrumBitmap());
    EXPECT_EQ(waveBox->screen().copy(1, 1, 622, 185), graph->waveBitmap());
    // The empty spectrum grid: the 1 Hz decade in the main colour, a dB line at row 23.
    EXPECT_EQ(graph->spectrumBitmap().pixel(119, 5), ToQRgb(settings.PenColorMainAxis));
    EXPECT_EQ(graph->spectrumBitmap().pixel(5, 23), ToQRgb(settings.PenColorSubAxis));
}

TEST_F(GraphFrameTest, FrequencyLabelsStandUnderTheSpectrumWithoutOverlapping)
{
    relayout();
    EXPECT_EQ(text(0), QStringLiteral("0.1Hz"));
    EXPECT_EQ(text(3), QStringLiteral("1Hz"));
    EXPECT_EQ(text(16), QStringLiteral("16"));
    // Label 0 starts at the box's left edge, at y = 228 + 187 + 5.
    EXPECT_EQ(label(0)->pos(), QPoint(56, 420));
    EXPECT_FALSE(label(0)->isHidden());
    EXPECT_FALSE(label(16)->isHidden());
    // The last label is centred on the box's right edge, x = 680.
    EXPECT_EQ(label(16)->x(), 56 + 624 - label(16)->width() / 2);
    // Label 1 must begin more than 20 pixels into the box, clear of label 0, and each later shown
    // label must begin right of the previous shown one. Hidden labels are skipped, so only the
    // shown ones must keep apart.
    int lastRight = 56 + 20;
    int shown = 0;
    for (int i = 1; i < 16; ++i) {
        EXPECT_EQ(label(i)->y(), 420);
        if (label(i)->isHidden())
            continue;
        ++shown;
        EXPECT_GT(label(i)->x(), lastRight) << i;
        lastRight = rightEdge(label(i));
    }
    EXPECT_GE(shown, 10);
    EXPECT_FALSE(label(3)->isHidden()); // each decade has room
}

TEST_F(GraphFrameTest, DecibelLabelsCarryTheUnitAtBothEndsAndFollowThePitch)
{
    relayout();
    // h is the height of the 0 dB label, index 2 among the decibel labels.
    const int h = label(kFrequencyLabels + 2)->height();
    // The shown decibel labels stand 187 / 8 = 23.375 pixels apart, so 1.5 h below that leaves a
    // gap of more than half a label between neighbours.
    ASSERT_LT(1.5 * h, 187.0 / 8); // the design font fits every label
    for (int i = 0; i < kDecibelLabels; ++i) {
        QLabel* l = label(kFrequencyLabels + i);
        // With the default settings only decibel labels 2 to 10 show, reading 0 to -80 in steps of
        // 10, and all of them end at x = 54.
        EXPECT_EQ(l->isHidden(), i < 2 || i > 10) << i;
        EXPECT_EQ(rightEdge(l), 54) << i;
    }
    EXPECT_EQ(text(kFrequencyLabels + 2), QStringLiteral("0dBV"));
    EXPECT_EQ(text(kFrequencyLabels + 3), QStringLiteral("-10"));
    EXPECT_EQ(text(kFrequencyLabels + 10), QStringLiteral("-80dBV"));
    // The 0 dB label is centred on y = 229, the first bitmap row inside the frame, and the -80 dB
    // label on 229 + 187.
    EXPECT_EQ(label(kFrequencyLabels + 2)->y(), 229 - h / 2);
    EXPECT_EQ(label(kFrequencyLabels + 10)->y(), 229 + 187 - h / 2);

    settings.fAbsoGraph = 0;
    relayout();
    // With fAbsoGraph cleared, the end labels lose the V of dBV.
    EXPECT_EQ(text(kFrequencyLabels + 2), QStringLiteral("0dB"));
    EXPECT_EQ(text(kFrequencyLabels + 10), QStringLiteral("-80dB"));
}

TEST_F(GraphFrameTest, WaveformLabelsWithoutDataShowMidScaleCodes)
{
    relayout();
    // Without data the labels show raw codes: mid-scale 8388608, with ten codes above and ten
    // below.
    EXPECT_EQ(text(Voltmax), QStringLiteral("8388618"));
    EXPECT_EQ(text(Voltzero), QStringLiteral("8388608"));
    EXPECT_EQ(text(Voltmin), QStringLiteral("8388598"));
    EXPECT_EQ(text(VoltUnit), QStringLiteral("[digit]"));
    EXPECT_EQ(text(TimeS), QStringLiteral("0"));
    EXPECT_EQ(text(TimeE), QStringLiteral("8.389s")); // 0.032 ms x 262144
    for (int i : {Voltmax, Voltzero, Voltmin, VoltUnit})
        EXPECT_EQ(rightEdge(label(i)), 54) << i;
    // Centred on y = 16 + 93, half the 187-pixel box height down.
    EXPECT_EQ(label(Voltzero)->y(), 16 + 93 - label(Voltzero)->height() / 2);
    // The time labels stand 2 pixels under the waveform box bottom at 203. TimeS starts at the
    // box's left edge and TimeE ends at its right.
    EXPECT_EQ(label(TimeS)->pos(), QPoint(56, 205));
    EXPECT_EQ(rightEdge(label(TimeE)), 680);
    EXPECT_EQ(label(TimeE)->y(), 205);
}

TEST_F(GraphFrameTest, OverlaidRecordsShareTheLongerTimeAxis)
{
    // The measured record is shorter, so the time axis follows the reference's 4096 samples: 4096
    // x 0.032 ms = 131.072 ms.
    data.resize(1024);
    ref.resize(4096);
    // Reference codes run from 8388608 to 8388707, since i % 100 tops out at 99, and this range
    // sets the volt labels.
    for (size_t i = 0; i < ref.codes.size(); ++i)
        ref.codes[i] = 8388608 + static_cast<int32_t>(i % 100);
    relayout();
    graph->DrawWaveWithRef();
    graph->UpdateScales();
    graph->LayoutGraphs();
    EXPECT_EQ(text(TimeE), QStringLiteral("131.07ms"));
    EXPECT_EQ(rightEdge(label(TimeE)), 680);
    EXPECT_EQ(text(Voltmax), QStringLiteral("8388707"));
    EXPECT_EQ(text(Voltmin), QStringLiteral("8388608"));
    EXPECT_EQ(waveBox->screen().copy(1, 1, 622, 185), graph->waveBitmap());

    unit.spsSel = 0; // 800 ms a sample
    // Both rates are set to 0 here. Below, only the record's rate changes and the label follows
    // it, so the time axis reads spsSel from the data record.
    data.data.spsSel = 0;
    ref.resize(0);
    graph->UpdateScales();
    // 1024 samples x 800 ms = 819.2 s.
    EXPECT_EQ(text(TimeE), QStringLiteral("819.200s"));
    data.data.spsSel = 16;
    graph->UpdateScales();
    // 1024 x 0.032 ms = 32.768 ms.
    EXPECT_EQ(text(TimeE), QStringLiteral("32.77ms"));
}

TEST_F(GraphFrameTest, VoltLabelsFollowTheRangeAndTheMeanRemoval)
{
    settings.fSig_Volt = 1;
    data.resize(16);
    data.data.voltMax = 0.05f;
    data.data.voltMin = -0.05f;
    graph->UpdateScales();
    // 0.05 V reads as 50.0 in mV.
    EXPECT_EQ(text(Voltmax), QStringLiteral("50.0"));
    EXPECT_EQ(text(Voltzero), QStringLiteral("0.0"));
    EXPECT_EQ(text(Voltmin), QStringLiteral("-50.0"));
    EXPECT_EQ(text(VoltUnit), QStringLiteral("[mV]"));

    data.data.voltMax = 1.2f;
    data.data.voltMin = 0.8f;
    data.data.voltMean = 1.0f;
    // With the 1.0 V mean removed, 1.2 V and 0.8 V read as +0.20 V and -0.20 V around 0.
    settings.fDCCut_SigGraph = 1;
    graph->UpdateScales();
    EXPECT_EQ(text(Voltmax), QStringLiteral("0.20"));
    EXPECT_EQ(text(Voltzero), QStringLiteral("0.00"));
    EXPECT_EQ(text(Voltmin), QStringLiteral("-0.20"));
    EXPECT_EQ(text(VoltUnit), QStringLiteral("[V]"));
}

TEST_F(GraphFrameTest, PeakReadoutMatchesTheWindowlessReadoutAndSteps)
{
    measureSpectrum();
    relayout();
    // Each pass compares the graph with the free LargestPeakReadout, once in dBV and once
    // relative. The loop leaves fAbsoGraph at 0.
    for (uint8_t absolute : {1, 0}) {
        settings.fAbsoGraph = absolute;
        graph->DrawSpectrum(data.data);
        TPeakReadout readout;
        ASSERT_TRUE(graph->ShowLargestPeak(data.data, readout));
        const TPeakReadout expected = LargestPeakReadout(data.data, settings);
        EXPECT_EQ(readout.volt, expected.volt);
        EXPECT_EQ(readout.dB, expected.dB);
        EXPECT_EQ(readout.hz, expected.hz);
        EXPECT_EQ(readout.unit, expected.unit);
    }
    TPeakReadout readout;
    graph->ShowLargestPeak(data.data, readout);
    EXPECT_EQ(readout.volt, QStringLiteral("500.000"));
    EXPECT_EQ(readout.unit, QStringLiteral("mVrms"));
    // In relative mode the peak is its own reference, so it reads 0 dB. 625 Hz is bin 40 x 15.625.
    EXPECT_EQ(readout.dB, QStringLiteral("0.00"));
    EXPECT_EQ(readout.hz, QStringLiteral("625.000"));

    // A forward step moves one line, to bin 41 = 640.625 Hz, even though bin 41 is not a peak.
    ASSERT_TRUE(graph->StepPeakForward(data.data, readout));
    EXPECT_EQ(readout.hz, QStringLiteral("640.625"));
    EXPECT_EQ(readout.volt, QStringLiteral("400.000")); // 2e-4 * (1 + 41 % 5)
    EXPECT_EQ(readout.unit, QStringLiteral("uVrms"));
    EXPECT_EQ(readout.dB, QStringLiteral("-61.94")); // 20 log10(4e-4 / 0.5)
    ASSERT_TRUE(graph->StepPeakBack(data.data, readout));
    // Two steps back from 41 land on bin 39, at 39 x 15.625 = 609.375 Hz.
    ASSERT_TRUE(graph->StepPeakBack(data.data, readout));
    EXPECT_EQ(readout.hz, QStringLiteral("609.375"));

    // Clicks: left of the first line shows line 1, the right end a line near 15.7 kHz.
    ASSERT_TRUE(graph->ShowBinReadout(graph->BinAtX(spectrumBox->width(), 0), readout));
    EXPECT_EQ(readout.hz, QStringLiteral("15.625"));
    ASSERT_TRUE(graph->ShowBinReadout(graph->BinAtX(spectrumBox->width(), 623), readout));
    // x = 623 maps to bin 15687.5 / 15.625 = 1004.
    EXPECT_EQ(readout.hz, QStringLiteral("15687.500"));
    const TPeakReadout before = readout;
    // Bin -1 is refused, and the readout keeps its old text.
    EXPECT_FALSE(graph->ShowBinReadout(-1, readout));
    EXPECT_EQ(readout.hz, before.hz);
}

TEST_F(GraphFrameTest, StepsStopAtTheEndsOfTheSpectrum)
{
    measureSpectrum();
    relayout();
    graph->DrawSpectrum(data.data);
    TPeakReadout readout;
    // 2048 samples fill 1025 values, but the last line reached is 2048 / 2 - 1 = 1023, at
    // 15984.375 Hz.
    graph->ShowBinReadout(1023, readout);
    EXPECT_EQ(readout.hz, QStringLiteral("15984.375"));
    EXPECT_FALSE(graph->StepPeakForward(data.data, readout));
    graph->ShowBinReadout(1, readout);
    EXPECT_FALSE(graph->StepPeakBack(data.data, readout));
    EXPECT_EQ(readout.hz, QStringLiteral("15.625"));
}

TEST_F(GraphFrameTest, SpectrumOfTheReferenceAloneIsDrawnInTheReferenceColour)
{
    measureSpectrum();
    relayout();
    settings.PenColorRefGraph = 0x00FF00;
    graph->DrawSpectrum(data.data);
    // Kept as an image of its own before the reference is drawn.
    const QImage measured = graph->spectrumBitmap();
    // The same spectrum held by the reference set.
    ref.resize(2048);
    ref.data.deltaF = 15.625f;
    ref.spectrum = data.spectrum;
    graph->DrawSpectrum(ref.data);
    const QImage& reference = graph->spectrumBitmap();
    int green = 0;
    int red = 0;
    for (int y = 0; y < 185; ++y) {
        for (int x = 0; x < 622; ++x) {
            // The measured curve is expected in pure red and the reference in the green set above.
            // Equal counts show the same curve in the other colour.
            green += reference.pixel(x, y) == qRgb(0, 255, 0) ? 1 : 0;
            red += measured.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
        }
    }
    EXPECT_GT(green, 100);
    EXPECT_EQ(green, red);
    // Drawing also copies the bitmap onto the box's screen, inside its frame.
    EXPECT_EQ(spectrumBox->screen().copy(1, 1, 622, 185), reference);
}

TEST_F(GraphFrameTest, ClearingLeavesAHiddenWaveformBoxAlone)
{
    relayout();
    settings.fWaveGraph = 0;
    relayout();
    // Marks the hidden box's screen so that any clearing of it would show.
    waveBox->screen().fill(qRgb(1, 2, 3));
    graph->ClearGraphs();
    EXPECT_EQ(waveBox->screen().pixel(10, 10), qRgb(1, 2, 3));
    // The shown box is cleared to white inside, and its frame column 0 stays black.
    EXPECT_EQ(spectrumBox->screen().pixel(10, 10), qRgb(255, 255, 255));
    EXPECT_EQ(spectrumBox->screen().pixel(0, 10), qRgb(0, 0, 0));
}

TEST_F(GraphFrameTest, CodeStatisticsOfTheMeasurement)
{
    data.resize(4);
    data.codes = {8388000, 8390000, 8389000, 8388500};
    EXPECT_EQ(graph->MaxCode(), 8390000);
    EXPECT_EQ(graph->MinCode(), 8388000);
    graph->UpdateScales();
    EXPECT_EQ(text(Voltmax), QStringLiteral("8390000"));
    // Code 8388608 (0x800000) is zero volts. A span of 8388607 codes is 2.5 V, the same 2.5 /
    // 8388607 V per code that convertCodes uses by default.
    EXPECT_EQ(TGraph_FFT::CodeToMicrovolts(8388608), 0.0f);
    EXPECT_FLOAT_EQ(TGraph_FFT::CodeSpanToMicrovolts(8388607), 2500000.0f);
}

} // namespace
} // namespace korvex
