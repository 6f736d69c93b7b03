// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/DataSections.h"

#include "analysis/AnalysisSettings.h"
#include "analysis/SpectrumStats.h"
#include "core/FrequencyText.h"
#include "core/TextFunctions.h"
#include "files/FloatText.h"
#include "files/LineReader.h"
#include "files/NumberText.h"
#include "files/PictureText.h"
#include "files/TextWriter.h"

#include <QByteArray>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

namespace korvex {
namespace {

constexpr int kMaxCodeLength = 11; // "-2147483648"
constexpr int kMaxSampleLineLength = kMaxCodeLength + 1 + kMaxFloatTextLength + 2;
constexpr int kMaxSpectrumLineLength = kMaxThousandthsTextLength + 4 + kMaxFloatTextLength + 2;
// Frequencies below 1e15 Hz take at most 20 characters; a longer line only grows the buffer.
constexpr int kUsualSpectrumLineLength = 20 + 4 + kMaxFloatTextLength + 2;

char* endLine(char* out)
{
    out[0] = '\r';
    out[1] = '\n';
    return out + 2;
}

// Reads the count or step line: a line with `key` must pass `parse` (which records why it
// did not); a line with another key is passed over and the field keeps its value.
template <typename Parse>
bool readKeyLineOrPassOver(LineReader& in, std::string_view key, Parse parse)
{
    std::string_view line;
    if (!in.ReadSettingLine(line))
        return in.refuse(
            QStringLiteral("the file ends here, before \"%1\"")
                .arg(QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()))));
    const KeyValue kv = SplitAtColon(line);
    return kv.key != key || parse(kv.value);
}

} // namespace

void WriteDataSection(TextWriter& out, const TMeasureData& data)
{
    out.line("D:");
    out.line("ad_dnum:", data.ad_dnum);
    out.floatLine("deltaF:", data.deltaF);
    // The lines go straight into the file's bytes, each within its longest length.
    char* end = out.beginWrite(static_cast<qsizetype>(data.ad_dnum) * kMaxSampleLineLength);
    for (int32_t i = 0; i < data.ad_dnum; ++i) {
        end = std::to_chars(end, end + kMaxCodeLength, data.codes[i]).ptr;
        *end++ = ',';
        end = endLine(WriteFloatText(end, data.volts[i]));
    }
    out.endWrite(end);
    out.line("END:");
}

bool ReadDataSection(LineReader& in, TMeasureData& data, SampleVolts volts)
{
    std::string_view line;
    if (!in.ReadSettingLine(line))
        return in.refuse(QStringLiteral("the file ends here, before \"D:\""));
    if (line != "D:")
        return in.refuseLine(line, QStringLiteral("\"D:\" must follow \"GEND:\""));

    const bool countRead = readKeyLineOrPassOver(in, "ad_dnum:", [&](std::string_view value) {
        int32_t count = 0;
        if (!ParseInteger(value, count) || !IsSelectableDataCount(count))
            return in.refuseValue("ad_dnum:", value, SelectableCountsRule());
        data.ad_dnum = count;
        return true;
    });
    if (!countRead)
        return false;
    // A passed-over count line leaves the count the record had; an empty record or a count
    // the analysis cannot use is refused rather than loaded.
    if (!IsSelectableDataCount(data.ad_dnum))
        return in.refuse(QStringLiteral("\"ad_dnum:\" with the sample count is expected here"));

    const bool stepRead = readKeyLineOrPassOver(in, "deltaF:", [&](std::string_view value) {
        float step = 0.0f;
        if (!ParseSingle(value, step) || !(step > 0.0f))
            return in.refuseValue("deltaF:", value,
                                  QStringLiteral("a frequency step above 0 is expected"));
        data.deltaF = step;
        return true;
    });
    if (!stepRead)
        return false;

    for (int32_t i = 0; i < data.ad_dnum; ++i) {
        if (!in.ReadSettingLine(line))
            return in.refuse(QStringLiteral("the file ends here, after %1 of %2 samples")
                                 .arg(i)
                                 .arg(data.ad_dnum));
        const bool taken = volts == SampleVolts::Kept
                               ? ParseCodeAndVolts(line, data.codes[i], data.volts[i])
                               : ParseCodeCheckingVolts(line, data.codes[i]);
        if (!taken)
            return in.refuseLine(line, QStringLiteral("sample %1 of %2: a code, a comma and a "
                                                      "voltage are expected")
                                           .arg(i + 1)
                                           .arg(data.ad_dnum));
    }
    return true;
}

void WriteFFTSection(TextWriter& out, const TMeasureData& data)
{
    const int32_t lineCount = data.ad_dnum / 2 - 1;
    out.line("FFT:");
    out.line("fftnum:", lineCount);
    out.floatLine("deltaF:", data.deltaF);
    out.reserveMore(static_cast<qsizetype>(lineCount) * kUsualSpectrumLineLength + 8);
    char line[kMaxSpectrumLineLength];
    // Lines closer than 0.01 Hz need more than three decimals to keep their frequencies
    // apart; every faster rate keeps the quick three-decimal writer.
    const int decimals = FrequencyDecimals(static_cast<double>(data.deltaF));
    for (int32_t k = 1; k <= lineCount; ++k) {
        const double frequency = LineFrequency(k, data.deltaF);
        char* end = line;
        if (decimals == 3) {
            end = WriteThousandths(line, frequency);
        } else {
            const QByteArray text = FormatPicture(frequency, decimals).toLatin1();
            end = std::copy(text.cbegin(), text.cend(), line);
        }
        std::memcpy(end, "Hz, ", 4);
        end = endLine(WriteFloatText(end + 4, data.spectrum[k]));
        out.append(line, end - line);
    }
    out.line("END:");
}

} // namespace korvex
