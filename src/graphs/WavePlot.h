// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/AnalysisSettings.h"
#include "core/MeasureData.h"
#include "graphs/CurveRenderer.h"
#include "graphs/WaveScales.h"

#include <QImage>
#include <QPoint>

#include <cstdint>
#include <vector>

namespace korvex {

// Samples a record can hold: the buffers of the main state hold 270000 per record.
constexpr int32_t kWaveCapacity = 270000;

// The light grey of the time grid, whatever the colour settings say.
constexpr QRgb kTimeGridColor = qRgb(192, 192, 192);

// The waveform graph: one record's samples, or both records' on a common time axis, every
// sample a vertex, in volts (optionally without each record's mean) or in converter codes.
// Draws into any bitmap with any pen width, so the screen and the printed report share it.
// Holds the scale of the last drawing (ranges, span, time span) for the labels.
class WavePlot
{
public:
    WavePlot();

    // The grid for a time axis of `timeSpan` milliseconds: five vertical divisions of Hb/15
    // steps around the centre line (main colour at the centre and where the range's ends
    // land), and 20 time divisions in light grey.
    void drawGrid(QImage& bitmap, float timeSpan, const AnalysisSettings& settings,
                  CurveRenderer& renderer, int penWidth);

    // One record alone over its own duration, in the given colour.
    void drawWave(QImage& bitmap, const TMeasureData& record, TColor color,
                  const AnalysisSettings& settings, CurveRenderer& renderer);

    // Both records over the longer duration: the measurement copied in the graph colour, the
    // reference masked into it in the reference colour. A shorter record ends early.
    void drawWaveWithRef(QImage& bitmap, const TMeasureData& data, const TMeasureData& ref,
                         const AnalysisSettings& settings, CurveRenderer& renderer, int penWidth);

    const CodeRange& codeRange() const { return m_codes; }
    const VoltRange& voltRange() const { return m_volts; }
    void setCodeRange(const CodeRange& range) { m_codes = range; }
    void setVoltRange(const VoltRange& range) { m_volts = range; }
    float span() const { return m_span; }         // S of the last drawing
    float timeSpan() const { return m_timeSpan; } // T of the last grid

private:
    // Keeps the range the settings show (volts or codes) as the range of this drawing and
    // gives its vertical mapping.
    VerticalMapping takeMapping(const CodeRange& codes, const VoltRange& volts,
                                const AnalysisSettings& settings, int32_t height);
    // The vertices of the first `count` samples, returning how many: vertex i in column
    // columnOf(i) (which never decreases with i, so it is evaluated only where it changes)
    // at the row of the sample in volts (without the record's mean when the settings say
    // so) or in codes. With `foldColumns` a long run of samples in one column is reduced to
    // the vertices the column runs need (ColumnFold.h).
    template <typename ColumnOf>
    int32_t placeSamples(const TMeasureData& record, int32_t count, const VerticalMapping& mapping,
                         const AnalysisSettings& settings, bool foldColumns, ColumnOf columnOf);
    void drawOnTimeAxis(QImage& bitmap, const TMeasureData& record, const VerticalMapping& mapping,
                        const AnalysisSettings& settings, QRgb color, PenMode mode,
                        CurveRenderer& renderer, int penWidth);

    std::vector<int32_t> m_columns;
    std::vector<QPoint> m_vertices;
    CodeRange m_codes;
    VoltRange m_volts;
    float m_span = 0.0f;
    float m_timeSpan = 0.0f;
};

} // namespace korvex
