// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/WaveLabels.h"

#include "core/TextFunctions.h"

#include <algorithm>
#include <cmath>

namespace korvex {
namespace {

// A value that rounds to zero reads "0.00", not "-0.00": an axis label has no sign at zero.
QString UnsignedAtZero(QString text)
{
    const auto zeroDigit = [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('.'); };
    if (text.startsWith(QLatin1Char('-')) && std::all_of(text.cbegin() + 1, text.cend(), zeroDigit))
        text.remove(0, 1);
    return text;
}

// The room left of the waveform is made for the widest 24-bit code, "16777215".
constexpr int kWidestCodeText = 8;

// A code as a label: its decimal digits while they fit the room, else three significant
// digits with a power of ten ("-2.15e9"), so that a wider code is visibly shortened instead
// of losing its leading digits at the window's edge.
QString CodeText(int64_t code)
{
    const QString full = QString::number(code);
    if (full.size() <= kWidestCodeText)
        return full;
    int exponent = static_cast<int>(std::floor(std::log10(std::fabs(static_cast<double>(code)))));
    double mantissa = static_cast<double>(code) / std::pow(10.0, exponent);
    if (std::fabs(std::round(mantissa * 100.0)) >= 1000.0) { // 9.996 rounds up to 10.00
        mantissa /= 10.0;
        ++exponent;
    }
    return QString::number(mantissa, 'f', 2) + QLatin1Char('e') + QString::number(exponent);
}

} // namespace

VerticalLabelTexts VoltLabelTexts(const VoltRange& range)
{
    struct Band
    {
        float above; // the band holds e > above
        int decimals;
        double factor;
        const char* unit;
    };
    static constexpr Band kBands[] = {
        {0.1f, 2, 1.0, "[V]"},       {0.01f, 1, 1.0e3, "[mV]"},    {0.001f, 2, 1.0e3, "[mV]"},
        {0.0001f, 3, 1.0e3, "[mV]"}, {0.00001f, 1, 1.0e6, "[uV]"}, {0.000001f, 2, 1.0e6, "[uV]"},
    };
    static constexpr Band kSmallest = {0.0f, 1, 1.0e9, "[nV]"};

    const float e = std::max(std::fabs(range.max), std::fabs(range.min));
    const Band* band = &kSmallest;
    for (const Band& candidate : kBands) {
        if (e > candidate.above) {
            band = &candidate;
            break;
        }
    }
    auto text = [band](float value) {
        return UnsignedAtZero(
            FormatPicture(static_cast<double>(value) * band->factor, band->decimals));
    };
    return {text(range.max), text((range.max + range.min) * 0.5f), text(range.min),
            QString::fromLatin1(band->unit)};
}

VerticalLabelTexts CodeLabelTexts(const CodeRange& range)
{
    const int64_t middle = (int64_t{range.max} + range.min) / 2;
    return {CodeText(range.max), CodeText(middle), CodeText(range.min), QStringLiteral("[digit]")};
}

QString FormatTimeSpan(float milliseconds)
{
    const double t = static_cast<double>(milliseconds);
    if (milliseconds < 1.0f)
        return FormatPicture(t * 1000.0, 0) + QStringLiteral("us");
    if (milliseconds < 1000.0f)
        return FormatPicture(t, 2) + QStringLiteral("ms");
    return FormatPicture(t * 0.001, 3) + QStringLiteral("s");
}

std::array<QPoint, kWaveLabelCount> PlaceWaveLabels(const QRect& box,
                                                    const std::array<QSize, kWaveLabelCount>& sizes)
{
    const int32_t left = box.left();
    const int32_t top = box.top();
    const int32_t width = box.width();
    const int32_t height = box.height();
    auto leftOfBox = [&](WaveLabelRole label) { return left - sizes[label].width() - 2; };
    auto half = [&](WaveLabelRole label) { return sizes[label].height() / 2; };

    std::array<QPoint, kWaveLabelCount> places;
    places[kVoltUnitLabel] = {leftOfBox(kVoltUnitLabel), top - half(kVoltUnitLabel)};
    places[kVoltMaxLabel] = {leftOfBox(kVoltMaxLabel), top + height / 6 - half(kVoltMaxLabel) + 1};
    places[kVoltZeroLabel] = {leftOfBox(kVoltZeroLabel), top + height / 2 - half(kVoltZeroLabel)};
    places[kVoltMinLabel] = {leftOfBox(kVoltMinLabel), top + 5 * height / 6 - half(kVoltMinLabel)};
    places[kTimeStartLabel] = {left, top + height + 2};
    places[kTimeEndLabel] = {left + width - sizes[kTimeEndLabel].width(), top + height + 2};
    return places;
}

} // namespace korvex
