// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/CurveRenderer.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

namespace korvex {
namespace {

// QPainter's aliased one-pixel line, as measured against Qt pixel by pixel: the end points go
// to 26.6 fixed point, truncated toward zero; the line is stepped along its major axis (the
// x axis when both extents are equal) in 16.16 fixed point, one pixel per column or row;
// square ends lengthen it by half a pixel at both ends, so both end pixels are set. A line
// that leaves the bitmap is first clipped in double precision to the bitmap widened by one
// pixel on the left and top and two on the right and bottom, and the stepping starts from the
// clipped, truncated end points; the clip has to be done the same way to hit the same pixels.
constexpr int kSubpixels = 64; // 26.6 fixed point
constexpr int kSubpixelBits = 6;
constexpr int kHalfPixel = kSubpixels / 2;
constexpr int kToStepScale = 1 << 10; // 26.6 to 16.16
constexpr int kStepBits = 16;
constexpr uint32_t kOpaque = 0xFF000000u;

// The stepping floors negative fixed-point values with arithmetic shifts.
static_assert((-3 >> 1) == -2, "arithmetic right shift required");

int toFixed(double value)
{
    return static_cast<int>(value * kSubpixels);
}

// a / b of two 26.6 extents as a 16.16 step, truncated toward zero.
int fixedSlope(int a, int b)
{
    return static_cast<int>(static_cast<int64_t>(a) * 65536 / b);
}

// Clips a line to [xMin, xMax] x [yMin, yMax]; false when nothing of it is left.
bool clipLine(double& x1, double& y1, double& x2, double& y2, double xMin, double xMax, double yMin,
              double yMax)
{
    if (x1 < xMin) {
        if (x2 <= xMin)
            return false;
        y1 += (y2 - y1) / (x2 - x1) * (xMin - x1);
        x1 = xMin;
    } else if (x1 > xMax) {
        if (x2 >= xMax)
            return false;
        y1 += (y2 - y1) / (x2 - x1) * (xMax - x1);
        x1 = xMax;
    }
    if (x2 < xMin) {
        y2 += (y2 - y1) / (x2 - x1) * (xMin - x2);
        x2 = xMin;
    } else if (x2 > xMax) {
        y2 += (y2 - y1) / (x2 - x1) * (xMax - x2);
        x2 = xMax;
    }
    if (y1 < yMin) {
        if (y2 <= yMin)
            return false;
        x1 += (x2 - x1) / (y2 - y1) * (yMin - y1);
        y1 = yMin;
    } else if (y1 > yMax) {
        if (y2 >= yMax)
            return false;
        x1 += (x2 - x1) / (y2 - y1) * (yMax - y1);
        y1 = yMax;
    }
    if (y2 < yMin) {
        x2 += (x2 - x1) / (y2 - y1) * (yMin - y2);
        y2 = yMin;
    } else if (y2 > yMax) {
        x2 += (x2 - x1) / (y2 - y1) * (yMax - y2);
        y2 = yMax;
    }
    return true;
}

} // namespace

QPainter::CompositionMode CompositionModeFor(PenMode mode)
{
    switch (mode) {
    case PenMode::Mask:
        return QPainter::RasterOp_SourceAndDestination;
    case PenMode::Xor:
        return QPainter::RasterOp_SourceXorDestination;
    case PenMode::Copy:
        break;
    }
    return QPainter::CompositionMode_Source;
}

void CurveRenderer::drawSegments(QImage& image, const QPoint* vertices, int32_t count, QRgb color,
                                 PenMode mode, int penWidth)
{
    if (count < 2 || image.isNull())
        return;
    if (!drawsColumnRuns(image)) {
        drawWithPainter(image, vertices, count, color, mode, penWidth);
        return;
    }
    m_bits = reinterpret_cast<uint32_t*>(image.bits());
    m_stride = static_cast<int32_t>(image.bytesPerLine() / sizeof(uint32_t));
    m_bitmapWidth = image.width();
    m_bitmapHeight = image.height();
    m_mode = mode;
    m_color = color | kOpaque;
    setPen(penWidth);
    m_width = m_bitmapWidth + 2 * m_penRadius;
    m_height = m_bitmapHeight + 2 * m_penRadius;
    const QPoint* points = vertices;
    if (m_penRadius > 0) {
        m_shifted.resize(static_cast<size_t>(count));
        const QPoint shift(m_penRadius, m_penRadius);
        for (int32_t i = 0; i < count; ++i)
            m_shifted[static_cast<size_t>(i)] = vertices[i] + shift;
        points = m_shifted.data();
    }
    if (mode == PenMode::Xor) {
        const size_t pixels =
            static_cast<size_t>(m_bitmapWidth) * static_cast<size_t>(m_bitmapHeight);
        if (m_coverage.size() < pixels)
            m_coverage.assign(pixels, 0);
        m_dirtyTop.assign(static_cast<size_t>(m_bitmapWidth), m_bitmapHeight);
        m_dirtyBottom.assign(static_cast<size_t>(m_bitmapWidth), -1);
    }
    drawColumnRuns(points, count);
    if (mode == PenMode::Xor)
        applyCoverage();
    m_bits = nullptr;
}

void CurveRenderer::setPen(int penWidth)
{
    // A round pen of diameter w covers, around each pixel of the one-pixel line, the pixels
    // whose centres lie within w / 2 of its centre.
    const double radius = penWidth > 1 ? 0.5 * penWidth : 0.0;
    m_penRadius = static_cast<int32_t>(radius);
    m_penReach.resize(static_cast<size_t>(2 * m_penRadius + 1));
    for (int32_t dx = -m_penRadius; dx <= m_penRadius; ++dx) {
        m_penReach[static_cast<size_t>(dx + m_penRadius)] =
            static_cast<int32_t>(std::sqrt(radius * radius - double(dx) * double(dx)));
    }
}

void CurveRenderer::drawColumnRuns(const QPoint* vertices, int32_t count)
{
    // Consecutive segments standing in one pixel column, as nearly all segments of a dense
    // curve do, form a connected chain: together they cover the rows from its lowest to its
    // highest vertex, clipped to the bitmap. So such a chain costs a comparison per vertex
    // and one run at its end; exact, as the clip never moves a vertical line sideways.
    m_run = {kNoRun, 0, 0};
    int32_t chainX = vertices[0].x();
    int32_t chainLow = vertices[0].y();
    int32_t chainHigh = chainLow;
    bool chainHasSegment = false;
    for (int32_t i = 1; i < count; ++i) {
        const QPoint to = vertices[i];
        if (to.x() == chainX) {
            chainLow = std::min(chainLow, to.y());
            chainHigh = std::max(chainHigh, to.y());
            chainHasSegment = true;
            continue;
        }
        if (chainHasSegment)
            addChain(chainX, chainLow, chainHigh);
        rasterSlanted(vertices[i - 1], to);
        chainX = to.x();
        chainLow = to.y();
        chainHigh = chainLow;
        chainHasSegment = false;
    }
    if (chainHasSegment)
        addChain(chainX, chainLow, chainHigh);
    flush(m_run);
}

void CurveRenderer::addChain(int32_t x, int32_t low, int32_t high)
{
    if (x < 0 || x >= m_width)
        return;
    const int32_t top = std::max(low, 0);
    const int32_t bottom = std::min(high, m_height - 1);
    if (top <= bottom)
        addSpan(x, top, bottom);
}

void CurveRenderer::drawWithPainter(QImage& image, const QPoint* vertices, int32_t count,
                                    QRgb color, PenMode mode, int penWidth) const
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(CompositionModeFor(mode));
    QPen pen{QColor::fromRgb(color)};
    pen.setWidth(penWidth);
    if (penWidth > 1) {
        // The shape of the wide pen the runs draw.
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    painter.setPen(pen);
    if (m_strategy == Strategy::QPainterPolyline) {
        painter.drawPolyline(vertices, count);
        return;
    }
    for (int32_t i = 0; i + 1 < count; ++i)
        painter.drawLine(vertices[i], vertices[i + 1]);
}

void CurveRenderer::rasterSlanted(QPoint from, QPoint to)
{
    const int32_t x1 = from.x();
    const int32_t y1 = from.y();
    const int32_t x2 = to.x();
    const int32_t y2 = to.y();
    if (y1 == y2) {
        if (y1 < 0 || y1 >= m_height)
            return;
        const int32_t left = std::max(std::min(x1, x2), 0);
        const int32_t right = std::min(std::max(x1, x2), m_width - 1);
        if (left > right)
            return;
        addSpan(left, y1, y1);
        if (left == right)
            return;
        // The pixels between the ends are runs of their own that nothing joins: each would be
        // flushed as soon as the next column's began. So they go out in the same order, and
        // with a one-pixel pen as one stretch of the row (a grid line crosses the bitmap).
        flush(m_run);
        if (m_penRadius == 0) {
            paintRow(y1, left + 1, right - 1);
        } else {
            for (int32_t x = left + 1; x < right; ++x)
                flush({x, y1, y1});
        }
        m_run = {right, y1, y1};
        return;
    }
    rasterClipped(x1, y1, x2, y2);
}

void CurveRenderer::rasterClipped(double x1, double y1, double x2, double y2)
{
    if (!clipLine(x1, y1, x2, y2, -1.0, m_width + 1.0, -1.0, m_height + 1.0))
        return;
    int fx1 = toFixed(x1);
    int fy1 = toFixed(y1);
    int fx2 = toFixed(x2);
    int fy2 = toFixed(y2);

    if (std::abs(fx2 - fx1) >= std::abs(fy2 - fy1)) {
        // One pixel per column.
        if (fx1 > fx2) {
            std::swap(fx1, fx2);
            std::swap(fy1, fy2);
        }
        const int step = fx2 != fx1 ? fixedSlope(fy2 - fy1, fx2 - fx1) : 0;
        int64_t y = static_cast<int64_t>(fy1) * kToStepScale - (step >> 1);
        fx1 -= kHalfPixel;
        fx2 += kHalfPixel;
        int32_t x = (fx1 + kHalfPixel) >> kSubpixelBits;
        const int32_t end = (fx2 + kHalfPixel) >> kSubpixelBits;
        if (x == end)
            return;
        const int round = step > 0 ? kHalfPixel : 0;
        y += (static_cast<int64_t>(x) * kSubpixels + round - fx1) * step >> kSubpixelBits;
        for (; x < end; ++x, y += step) {
            const int32_t row = static_cast<int32_t>(y >> kStepBits);
            if (x >= 0 && x < m_width && row >= 0 && row < m_height)
                addSpan(x, row, row);
        }
        return;
    }

    // One pixel per row; rows that share a column are handed on as one run.
    if (fy1 > fy2) {
        std::swap(fx1, fx2);
        std::swap(fy1, fy2);
    }
    const int step = fixedSlope(fx2 - fx1, fy2 - fy1);
    int64_t x = static_cast<int64_t>(fx1) * kToStepScale - (step >> 1);
    fy1 -= kHalfPixel;
    fy2 += kHalfPixel;
    int32_t y = (fy1 + kHalfPixel) >> kSubpixelBits;
    const int32_t end = (fy2 + kHalfPixel) >> kSubpixelBits;
    if (y == end)
        return;
    const int round = step > 0 ? kHalfPixel : 0;
    x += (static_cast<int64_t>(y) * kSubpixels + round - fy1) * step >> kSubpixelBits;
    int32_t runX = std::numeric_limits<int32_t>::min();
    int32_t runTop = 0;
    int32_t runBottom = 0;
    for (; y < end; ++y, x += step) {
        if (y < 0 || y >= m_height)
            continue;
        const int32_t column = static_cast<int32_t>(x >> kStepBits);
        if (column == runX) {
            runBottom = y;
            continue;
        }
        if (runX >= 0 && runX < m_width)
            addSpan(runX, runTop, runBottom);
        runX = column;
        runTop = y;
        runBottom = y;
    }
    if (runX >= 0 && runX < m_width)
        addSpan(runX, runTop, runBottom);
}

void CurveRenderer::addSpan(int32_t x, int32_t top, int32_t bottom)
{
    if (m_run.joins(x, top, bottom)) {
        m_run.top = std::min(m_run.top, top);
        m_run.bottom = std::max(m_run.bottom, bottom);
        return;
    }
    flush(m_run);
    m_run = {x, top, bottom};
}

void CurveRenderer::flush(const Run& run)
{
    if (run.x == kNoRun)
        return;
    // The run is widened by the pen and moved back from the widened area into the bitmap.
    for (int32_t dx = -m_penRadius; dx <= m_penRadius; ++dx) {
        const int32_t reach = m_penReach[static_cast<size_t>(dx + m_penRadius)];
        paintSpan(run.x + dx - m_penRadius, run.top - m_penRadius - reach,
                  run.bottom - m_penRadius + reach);
    }
}

void CurveRenderer::paintSpan(int32_t x, int32_t top, int32_t bottom)
{
    if (x < 0 || x >= m_bitmapWidth)
        return;
    top = std::max(top, 0);
    bottom = std::min(bottom, m_bitmapHeight - 1);
    if (top > bottom)
        return;
    const int32_t rows = bottom - top + 1;
    if (m_mode == PenMode::Xor) {
        const size_t column = static_cast<size_t>(x) * static_cast<size_t>(m_bitmapHeight);
        std::memset(&m_coverage[column + static_cast<size_t>(top)], 1, static_cast<size_t>(rows));
        int32_t& dirtyTop = m_dirtyTop[static_cast<size_t>(x)];
        int32_t& dirtyBottom = m_dirtyBottom[static_cast<size_t>(x)];
        dirtyTop = std::min(dirtyTop, top);
        dirtyBottom = std::max(dirtyBottom, bottom);
        return;
    }
    // Copy and mask give the same pixel however often it is drawn, so spans go straight in.
    uint32_t* pixel = m_bits + static_cast<ptrdiff_t>(top) * m_stride + x;
    if (m_mode == PenMode::Copy) {
        for (int32_t i = 0; i < rows; ++i, pixel += m_stride)
            *pixel = m_color;
    } else {
        for (int32_t i = 0; i < rows; ++i, pixel += m_stride)
            *pixel &= m_color;
    }
}

void CurveRenderer::paintRow(int32_t y, int32_t left, int32_t right)
{
    // paintSpan(x, y, y) for x = left .. right.
    if (y < 0 || y >= m_bitmapHeight)
        return;
    left = std::max(left, 0);
    right = std::min(right, m_bitmapWidth - 1);
    if (m_mode == PenMode::Xor) {
        for (int32_t x = left; x <= right; ++x) {
            const size_t column = static_cast<size_t>(x) * static_cast<size_t>(m_bitmapHeight);
            m_coverage[column + static_cast<size_t>(y)] = 1;
            int32_t& dirtyTop = m_dirtyTop[static_cast<size_t>(x)];
            int32_t& dirtyBottom = m_dirtyBottom[static_cast<size_t>(x)];
            dirtyTop = std::min(dirtyTop, y);
            dirtyBottom = std::max(dirtyBottom, y);
        }
        return;
    }
    uint32_t* row = m_bits + static_cast<ptrdiff_t>(y) * m_stride;
    if (m_mode == PenMode::Copy) {
        for (int32_t x = left; x <= right; ++x)
            row[x] = m_color;
    } else {
        for (int32_t x = left; x <= right; ++x)
            row[x] &= m_color;
    }
}

void CurveRenderer::applyCoverage()
{
    for (int32_t x = 0; x < m_bitmapWidth; ++x) {
        int32_t& top = m_dirtyTop[static_cast<size_t>(x)];
        int32_t& bottom = m_dirtyBottom[static_cast<size_t>(x)];
        uint8_t* covered =
            &m_coverage[static_cast<size_t>(x) * static_cast<size_t>(m_bitmapHeight)];
        for (int32_t y = top; y <= bottom; ++y) {
            if (!covered[y])
                continue;
            covered[y] = 0;
            uint32_t& pixel = m_bits[static_cast<ptrdiff_t>(y) * m_stride + x];
            pixel = (pixel ^ m_color) | kOpaque;
        }
        top = m_bitmapHeight;
        bottom = -1;
    }
}

} // namespace korvex
