// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

namespace korvex::test {

// A page of a chosen size and resolution that records what is painted on it: texts with
// their baselines and fonts, images with their places, filled rectangles. A report printed on
// it can be checked to the pixel without reading a picture back.
class RecordingPage final : public QPaintDevice
{
public:
    struct Text
    {
        QString text;
        QPoint baseline;
        QFont font;
        double right = 0.0; // where the text ends
    };
    struct Image
    {
        QRect place;
        QSize size;
    };

    RecordingPage(QSize pixels, int dotsPerInchX, int dotsPerInchY);
    ~RecordingPage() override;

    QPaintEngine* paintEngine() const override;

    const std::vector<Text>& texts() const;
    const std::vector<Image>& images() const;
    const std::vector<QRect>& rects() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    QSize m_pixels;
    int m_dotsPerInchX;
    int m_dotsPerInchY;
    Engine* m_engine;
};

} // namespace korvex::test
