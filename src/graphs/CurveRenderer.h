// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/AnalysisSettings.h"

#include <QImage>
#include <QPainter>
#include <QPoint>

#include <cstdint>
#include <vector>

namespace korvex {

// How a pen combines with the bitmap: copy sets the pen colour, mask keeps what the pen
// and the pixel have in common (pen AND pixel), XOR toggles the pen's bits.
enum class PenMode
{
    Copy,
    Mask,
    Xor,
};

// A settings colour 0x00BBGGRR as an opaque Qt colour value.
constexpr QRgb ToQRgb(TColor color)
{
    return ColorToRgb(color);
}

// The painter composition that realises a pen mode.
QPainter::CompositionMode CompositionModeFor(PenMode mode);

// Draws a curve as separate straight segments, vertex i to vertex i + 1, every vertex taken
// as it is. A one-pixel pen on an RGB32 bitmap goes through a rasteriser that sets exactly
// the pixels QPainter's aliased one-pixel lines set (square ends, both end points drawn,
// the same clipping), but that folds the many segments sharing a pixel column into vertical
// runs, so a curve of a quarter of a million segments costs little more than its columns.
// A wider pen (the printed report draws with 5 pixels) is a round pen: the same runs, each
// widened to the pixels within half the pen width of it, which is the shape of a wide
// pen's stroke with round ends and joins. Every pixel is touched once: in copy and mask mode
// this is the picture of drawing the segments one by one; in XOR mode a pixel that several
// segments cross is toggled once instead of once per segment, so the curve shows no holes
// where the segments meet. Other image formats are drawn segment by segment with QPainter.
class CurveRenderer
{
public:
    // How curves on RGB32 bitmaps are drawn: with Korvex's own runs, or, as the references
    // they are measured against, with QPainter segment by segment (the picture the one-pixel
    // runs reproduce) or as one polyline per curve.
    enum class Strategy
    {
        ColumnRuns,
        QPainterSegments,
        QPainterPolyline,
    };

    explicit CurveRenderer(Strategy strategy = Strategy::ColumnRuns) : m_strategy(strategy) {}

    void drawSegments(QImage& image, const QPoint* vertices, int32_t count, QRgb color,
                      PenMode mode, int penWidth);

    // True when curves on this image go through the column runs, which take a run of vertices
    // in one column by its first and last vertex and the rows it spans (see ColumnFold.h).
    bool drawsColumnRuns(const QImage& image) const
    {
        return image.format() == QImage::Format_RGB32 && m_strategy == Strategy::ColumnRuns;
    }

private:
    // Rows top..bottom of column x; x == kNoRun marks no run.
    struct Run
    {
        int32_t x;
        int32_t top;
        int32_t bottom;

        // True when the rows touch or overlap this run's, so the two are one run.
        bool joins(int32_t column, int32_t from, int32_t to) const
        {
            return column == x && from <= bottom + 1 && to + 1 >= top;
        }
    };
    static constexpr int32_t kNoRun = -1;

    void drawWithPainter(QImage& image, const QPoint* vertices, int32_t count, QRgb color,
                         PenMode mode, int penWidth) const;
    void setPen(int penWidth);
    void drawColumnRuns(const QPoint* vertices, int32_t count);
    void rasterSlanted(QPoint from, QPoint to);
    void rasterClipped(double x1, double y1, double x2, double y2);
    void addChain(int32_t x, int32_t low, int32_t high);
    void addSpan(int32_t x, int32_t top, int32_t bottom);
    void flush(const Run& run);
    void paintSpan(int32_t x, int32_t top, int32_t bottom);
    void paintRow(int32_t y, int32_t left, int32_t right);
    void applyCoverage();

    Strategy m_strategy;

    // Target of the drawing in progress.
    uint32_t* m_bits = nullptr;
    int32_t m_stride = 0; // pixels per scan line
    int32_t m_bitmapWidth = 0;
    int32_t m_bitmapHeight = 0;
    PenMode m_mode = PenMode::Copy;
    uint32_t m_color = 0;

    // The pen: rows it reaches above and below a pixel in the columns beside it (entry
    // m_penRadius is the pixel's own column). The runs are rasterised on an area widened by
    // the radius on every side, so a line just outside the bitmap still leaves the part of
    // its pen that reaches in; m_width and m_height are that area's size, and the vertices
    // are moved by the radius into it.
    int32_t m_penRadius = 0;
    std::vector<int32_t> m_penReach;
    std::vector<QPoint> m_shifted;
    int32_t m_width = 0;
    int32_t m_height = 0;

    // The run being collected.
    Run m_run{kNoRun, 0, 0};

    // XOR mode only: pixels covered so far, column by column, and each column's covered rows.
    std::vector<uint8_t> m_coverage;
    std::vector<int32_t> m_dirtyTop;
    std::vector<int32_t> m_dirtyBottom;
};

} // namespace korvex
