// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingPage.h"

#include <QTextItem>

#include <cmath>

namespace korvex::test {

// The engine accepts every call and only records. begin and end always succeed and pen or brush
// state is ignored, so the page collects texts, images and rectangles, but not lines or paths.
class RecordingPage::Engine final : public QPaintEngine
{
public:
    // Declaring all features lets QPainter hand primitives straight to this engine rather than
    // emulating them through other calls.
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }
    // Only where an image goes and its source size are kept. Pixel content and the source
    // rectangle are dropped.
    void drawPixmap(const QRectF& place, const QPixmap& pixmap, const QRectF&) override
    {
        images.push_back({place.toRect(), pixmap.size()});
    }
    void drawImage(const QRectF& place, const QImage& image, const QRectF&,
                   Qt::ImageConversionFlags) override
    {
        images.push_back({place.toRect(), image.size()});
    }
    void drawTextItem(const QPointF& baseline, const QTextItem& item) override
    {
        // Qt hands a text over in runs of one script each; runs that continue each other on
        // one baseline are put back together.
        const double right = baseline.x() + item.width();
        // A run is merged into the previous text only when three things match: the rounded
        // baseline y, a start within 0.5 px of where the previous text ended, and the font. For
        // example, a run ending at 100.2 followed by one starting at 100.4 becomes one text, with
        // right moved to the new end.
        if (!texts.empty()) {
            Text& last = texts.back();
            if (last.baseline.y() == qRound(baseline.y()) &&
                std::abs(last.right - baseline.x()) < 0.5 && last.font == item.font()) {
                last.text += item.text();
                last.right = right;
                return;
            }
        }
        // The baseline is stored rounded to whole pixels. right stays a double, so the next run is
        // compared against the unrounded end.
        texts.push_back({item.text(), baseline.toPoint(), item.font(), right});
    }
    void drawRects(const QRectF* drawn, int count) override
    {
        for (int i = 0; i < count; ++i)
            rects.push_back(drawn[i].toRect());
    }
    // Both overloads fill the same list; QRectF values are rounded by toRect.
    void drawRects(const QRect* drawn, int count) override
    {
        for (int i = 0; i < count; ++i)
            rects.push_back(drawn[i]);
    }

    std::vector<Text> texts;
    std::vector<Image> images;
    std::vector<QRect> rects;
};

// The page owns the engine and deletes it in the destructor.
RecordingPage::RecordingPage(QSize pixels, int dotsPerInchX, int dotsPerInchY)
    : m_pixels(pixels), m_dotsPerInchX(dotsPerInchX), m_dotsPerInchY(dotsPerInchY),
      m_engine(new Engine)
{
}

RecordingPage::~RecordingPage()
{
    delete m_engine;
}

QPaintEngine* RecordingPage::paintEngine() const
{
    return m_engine;
}

const std::vector<RecordingPage::Text>& RecordingPage::texts() const
{
    return m_engine->texts;
}

const std::vector<RecordingPage::Image>& RecordingPage::images() const
{
    return m_engine->images;
}

const std::vector<QRect>& RecordingPage::rects() const
{
    return m_engine->rects;
}

int RecordingPage::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_pixels.width();
    case PdmHeight:
        return m_pixels.height();
    case PdmWidthMM:
        // The size in millimetres is found with integer arithmetic that truncates: 4724 px at 600
        // dpi gives 4724*254/6000 = 199.98, which becomes 199.
        return m_pixels.width() * 254 / (10 * m_dotsPerInchX);
    case PdmHeightMM:
        return m_pixels.height() * 254 / (10 * m_dotsPerInchY);
    case PdmDpiX:
    case PdmPhysicalDpiX:
        return m_dotsPerInchX;
    case PdmDpiY:
    case PdmPhysicalDpiY:
        return m_dotsPerInchY;
    case PdmNumColors:
        return 0x7FFFFFFF;
    case PdmDepth:
        return 32;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // The device pixel ratio is 1, so the scaled ratio is just Qt's scale factor cast to int.
        return static_cast<int>(devicePixelRatioFScale());
    }
    // Any metric not listed above reports 0.
    return 0;
}

} // namespace korvex::test
