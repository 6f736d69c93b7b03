// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/WavePlot.h"

#include "graphs/ColumnFold.h"
#include "graphs/MonotoneFill.h"
#include "graphs/PixelMath.h"
#include "graphs/SpectrumGrid.h"
#include "graphs/ValueExtremes.h"

#include <algorithm>
#include <limits>

namespace korvex {
namespace {

// Each step is height/15, so step 5 lies height/3 from the centre; with a height of 300 its two
// lines fall on rows 50 and 250, the height/6 and 5·height/6 rows where the waveform labels put
// the range's maximum and minimum.
constexpr int kHorizontalSteps = 7; // lines each side of the centre, Hb/15 apart
constexpr int kRangeEndStep = 5;    // the step where the range's maximum and minimum land
constexpr int kTimeDivisions = 20;

// A record missing either its code array or its volt array counts as empty. Otherwise ad_dnum is
// clamped to 0 … kWaveCapacity, the length of both buffers the constructor allocates.
int32_t sampleCount(const TMeasureData& record)
{
    if (record.codes == nullptr || record.volts == nullptr)
        return 0;
    return std::clamp(record.ad_dnum, 0, kWaveCapacity);
}

} // namespace

// Both buffers get kWaveCapacity entries once and are reused by every draw, so drawing allocates
// nothing.
WavePlot::WavePlot() : m_columns(kWaveCapacity), m_vertices(kWaveCapacity) {}

void WavePlot::drawGrid(QImage& bitmap, float timeSpan, const AnalysisSettings& settings,
                        CurveRenderer& renderer, int penWidth)
{
    const int32_t width = bitmap.width();
    const int32_t height = bitmap.height();
    const QRgb mainColor = ToQRgb(settings.PenColorMainAxis);
    const QRgb subColor = ToQRgb(settings.PenColorSubAxis);

    DrawHorizontalGridLine(bitmap, height / 2, mainColor, renderer, penWidth);
    const float middle = static_cast<float>(height) * 0.5f;
    const float step = static_cast<float>(height) / 5.0f / 3.0f;
    for (int i = 1; i <= kHorizontalSteps; ++i) {
        // The pair at step 5 gets the main-axis colour because the range ends land there. The
        // pairs at steps 6 and 7 lie beyond them.
        const QRgb color = i == kRangeEndStep ? mainColor : subColor;
        const float distance = static_cast<float>(i) * step;
        DrawHorizontalGridLine(bitmap, TruncToPixel(middle - distance), color, renderer, penWidth);
        DrawHorizontalGridLine(bitmap, TruncToPixel(middle + distance), color, renderer, penWidth);
    }

    // A time span that is not positive (no rate known) still divides the width evenly.
    const float span = timeSpan > 0.0f ? timeSpan : 1.0f;
    // Since t/span cancels, line i sits at width·i/20. With a width of 400 that gives x = 20, 40,
    // … 380; the edges 0 and 400 get no line.
    for (int i = 1; i < kTimeDivisions; ++i) {
        const float t = static_cast<float>(i) * (span / static_cast<float>(kTimeDivisions));
        DrawVerticalGridLine(bitmap, TruncToPixel(static_cast<float>(width) * t / span),
                             kTimeGridColor, renderer, penWidth);
    }
    // The unsubstituted span is kept, and drawOnTimeAxis draws nothing unless it is positive.
    // drawGrid must therefore run before drawOnTimeAxis for the curves to appear.
    m_timeSpan = timeSpan;
}

// fSig_Volt picks the unit. Only that unit's range is stored, leaving the other member as it was,
// and the mapping's span is kept in m_span.
VerticalMapping WavePlot::takeMapping(const CodeRange& codes, const VoltRange& volts,
                                      const AnalysisSettings& settings, int32_t height)
{
    const bool inVolts = settings.fSig_Volt != 0;
    if (inVolts)
        m_volts = volts;
    else
        m_codes = codes;
    const VerticalMapping mapping =
        inVolts
            ? VerticalMapping(volts.max, volts.min, height)
            : VerticalMapping(static_cast<float>(codes.max), static_cast<float>(codes.min), height);
    m_span = mapping.span();
    return mapping;
}

template <typename ColumnOf>
int32_t WavePlot::placeSamples(const TMeasureData& record, int32_t count,
                               const VerticalMapping& mapping, const AnalysisSettings& settings,
                               bool foldColumns, ColumnOf columnOf)
{
    const bool inVolts = settings.fSig_Volt != 0;
    // Mean removal never applies to codes.
    const float mean = inVolts && settings.fDCCut_SigGraph ? record.voltMean : 0.0f;
    auto rowOf = [&](int32_t i) {
        return inVolts ? mapping.yOf(record.volts[i], mean)
                       : mapping.yOf(static_cast<float>(record.codes[i]), 0.0f);
    };
    QPoint* const vertices = m_vertices.data();
    QPoint* end = vertices;
    // One vertex per sample is produced unless the renderer draws column runs and the mapping's
    // rows fall as values rise. In that case the folded path below is taken.
    if (!foldColumns || !mapping.rowsFallAsValuesRise(mean)) {
        const int32_t* column = m_columns.data();
        // This fills m_columns with columnOf for every sample before the vertices read it through
        // column.
        FillNonDecreasing(0, count - 1, columnOf, m_columns.data());
        for (int32_t i = 0; i < count; ++i)
            *end++ = QPoint(column[i], rowOf(i));
        return count;
    }
    // Consecutive samples sharing a column are handed over as one run from..to. AppendColumnRun
    // writes that run's vertices, and the callback supplies the run's high and low as a vertical
    // stroke at x.
    ForEachColumnRun(0, count - 1, columnOf, [&](int32_t x, int32_t from, int32_t to) {
        end = AppendColumnRun(end, x, from, to, rowOf, [&](QPoint* out) {
            if (!inVolts) {
                const IntExtremes codes = ExtremesOf(record.codes + from, to - from + 1);
                *out++ = QPoint(x, mapping.yOf(static_cast<float>(codes.high), 0.0f));
                *out++ = QPoint(x, mapping.yOf(static_cast<float>(codes.low), 0.0f));
                return out;
            }
            // NaNs are left out of the extremes. A run of NaNs alone gives no high/low vertex,
            // only the NaN vertex added below.
            const FloatExtremes volts = ExtremesOf(record.volts + from, to - from + 1);
            if (volts.anyNumber()) {
                *out++ = QPoint(x, mapping.yOf(volts.high, mean));
                *out++ = QPoint(x, mapping.yOf(volts.low, mean));
            }
            // The row of a NaN is left to the mapping, matching what the unfolded path gives such
            // a sample.
            if (volts.anyNotANumber)
                *out++ = QPoint(x, mapping.yOf(std::numeric_limits<float>::quiet_NaN(), mean));
            return out;
        });
    });
    return static_cast<int32_t>(end - vertices);
}

void WavePlot::drawWave(QImage& bitmap, const TMeasureData& record, TColor color,
                        const AnalysisSettings& settings, CurveRenderer& renderer)
{
    bitmap.fill(Qt::white);
    drawGrid(bitmap, RecordDuration(record), settings, renderer, 1);
    const VerticalMapping mapping =
        takeMapping(CodeRangeOf(record), VoltRangeOf(record, settings.fDCCut_SigGraph != 0),
                    settings, bitmap.height());
    const int32_t count = sampleCount(record);
    // The product width·i is taken in 64 bits so it cannot overflow int32. Columns spread the
    // whole record over the width whatever its rate: with width 800 and 1600 samples, sample 3
    // lands in column 1.
    const int64_t width = bitmap.width();
    const int32_t vertices =
        placeSamples(record, count, mapping, settings, renderer.drawsColumnRuns(bitmap),
                     [width, count](int32_t i) { return static_cast<int32_t>(width * i / count); });
    renderer.drawSegments(bitmap, m_vertices.data(), vertices, ToQRgb(color), PenMode::Copy, 1);
}

void WavePlot::drawWaveWithRef(QImage& bitmap, const TMeasureData& data, const TMeasureData& ref,
                               const AnalysisSettings& settings, CurveRenderer& renderer,
                               int penWidth)
{
    bitmap.fill(Qt::white);
    // The longer record sets the time axis, and both records set the common vertical range.
    drawGrid(bitmap, std::max(RecordDuration(data), RecordDuration(ref)), settings, renderer,
             penWidth);
    const VerticalMapping mapping =
        takeMapping(CodeRangeOf(data, ref), VoltRangeOf(data, ref, settings.fDCCut_SigGraph != 0),
                    settings, bitmap.height());
    drawOnTimeAxis(bitmap, data, mapping, settings, ToQRgb(settings.PenColorGraph), PenMode::Copy,
                   renderer, penWidth);
    // The reference is drawn second, in Mask mode, over the measurement drawn in Copy mode.
    drawOnTimeAxis(bitmap, ref, mapping, settings, ToQRgb(settings.PenColorRefGraph), PenMode::Mask,
                   renderer, penWidth);
}

void WavePlot::drawOnTimeAxis(QImage& bitmap, const TMeasureData& record,
                              const VerticalMapping& mapping, const AnalysisSettings& settings,
                              QRgb color, PenMode mode, CurveRenderer& renderer, int penWidth)
{
    // Written as a negation so that a NaN span also returns.
    if (!(m_timeSpan > 0.0f))
        return;
    const int32_t count = sampleCount(record);
    const float period = SamplePeriod(record);
    const float width = static_cast<float>(bitmap.width());
    const float span = m_timeSpan;
    const int32_t vertices =
        placeSamples(record, count, mapping, settings, renderer.drawsColumnRuns(bitmap),
                     [width, period, span](int32_t i) {
                         // The column comes from the elapsed time. With width 800, a period of 0.5
                         // ms and a span of 100 ms, sample 20 (10 ms) lands at x = 80, and the
                         // shorter record ends before the right edge.
                         return TruncToPixel(width * (static_cast<float>(i) * period) / span);
                     });
    renderer.drawSegments(bitmap, m_vertices.data(), vertices, color, mode, penWidth);
}

} // namespace korvex
