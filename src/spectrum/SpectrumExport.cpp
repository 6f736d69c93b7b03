// SPDX-License-Identifier: GPL-3.0-or-later
#include "spectrum/SpectrumExport.h"

#include "core/ShortestNumber.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

namespace korvex {
namespace {

constexpr int kSchemaVersion = 1;

// The settings and figures both exports state, in the order the CSV lists them.
std::vector<std::pair<std::string, std::string>> headerFields(const SpectrumExportInfo& info,
                                                              const AveragedSpectrum& spectrum)
{
    const WelchSettings& settings = info.settings;
    return {
        {"input", info.input},
        {"sample_rate_hz", ShortestNumber(spectrum.sampleRateHz)},
        {"segment_length", std::to_string(settings.segmentLength)},
        {"overlap_percent", std::to_string(settings.overlapPercent)},
        {"overlap_samples",
         std::to_string(OverlapSamples(settings.segmentLength, settings.overlapPercent))},
        {"window", SpectralWindowKey(settings.window)},
        {"averaging", AveragingKey(settings.averaging)},
        {"averages", std::to_string(spectrum.averages)},
        {"unit", SpectrumUnitKey(info.unit)},
        {"line_width_hz", ShortestNumber(spectrum.lineWidthHz)},
        {"enbw_hz", ShortestNumber(spectrum.enbwHz)},
        {"enbw_lines", ShortestNumber(spectrum.window.enbwLines)},
        {"coherent_gain", ShortestNumber(spectrum.window.coherentGain)},
        {"scalloping_loss_db", ShortestNumber(spectrum.window.scallopingLossDb)},
        {"full_scale_volts", ShortestNumber(spectrum.fullScaleVolts)},
        {"non_finite_samples", std::to_string(info.nonFiniteSamples)},
    };
}

} // namespace

// Builds the whole file in memory. It writes one "# key: value" line per header field in
// headerFields order, then the column header, then one row per value from SpectrumValues, so the
// rows follow info.unit. An empty spectrum gives only the comment lines and the column header.
std::string SpectrumCsv(const SpectrumExportInfo& info, const AveragedSpectrum& spectrum)
{
    std::string csv;
    for (const auto& [key, value] : headerFields(info, spectrum)) {
        // A line break in a path would end the comment line early.
        std::string oneLine = value;
        // Only the value is flattened, because the keys are fixed literals. A path holding "a\nb"
        // is written as "a b", so it stays inside its "#" line.
        for (char& c : oneLine) {
            if (c == '\n' || c == '\r')
                c = ' ';
        }
        csv += "# " + key + ": " + oneLine + "\n";
    }
    csv += "frequency_hz," + SpectrumUnitKey(info.unit) + "\n";
    std::vector<double> values;
    SpectrumValues(spectrum, info.unit, values);
    // About 40 characters are set aside per row so that the append loop rarely reallocates. The
    // figure is an estimate, not a bound.
    csv.reserve(csv.size() + values.size() * 40);
    for (size_t k = 0; k < values.size(); ++k) {
        // The frequency comes from the spectrum at the same index as the value, so the two columns
        // pair line by line.
        csv += ShortestNumber(spectrum.frequency(static_cast<int32_t>(k)));
        csv += ',';
        csv += ShortestNumber(values[k]);
        csv += '\n';
    }
    return csv;
}

// Holds the same fields as headerFields, but numbers stay JSON numbers rather than text, and
// schema_version is added. The input path goes in unaltered because JSON string escaping carries
// line breaks. QJsonObject keeps its keys sorted, so the written order is alphabetical, not this
// insertion order.
std::string SpectrumJson(const SpectrumExportInfo& info, const AveragedSpectrum& spectrum)
{
    const WelchSettings& settings = info.settings;
    QJsonObject json;
    json.insert(QStringLiteral("schema_version"), kSchemaVersion);
    json.insert(QStringLiteral("input"), QString::fromStdString(info.input));
    json.insert(QStringLiteral("sample_rate_hz"), spectrum.sampleRateHz);
    json.insert(QStringLiteral("segment_length"), settings.segmentLength);
    json.insert(QStringLiteral("overlap_percent"), settings.overlapPercent);
    json.insert(QStringLiteral("overlap_samples"),
                OverlapSamples(settings.segmentLength, settings.overlapPercent));
    json.insert(QStringLiteral("window"),
                QString::fromStdString(SpectralWindowKey(settings.window)));
    json.insert(QStringLiteral("averaging"),
                QString::fromStdString(AveragingKey(settings.averaging)));
    // The 64-bit counts are cast to qint64 so that a QJsonValue constructor matches them exactly.
    json.insert(QStringLiteral("averages"), static_cast<qint64>(spectrum.averages));
    json.insert(QStringLiteral("unit"), QString::fromStdString(SpectrumUnitKey(info.unit)));
    json.insert(QStringLiteral("line_width_hz"), spectrum.lineWidthHz);
    json.insert(QStringLiteral("enbw_hz"), spectrum.enbwHz);
    json.insert(QStringLiteral("enbw_lines"), spectrum.window.enbwLines);
    json.insert(QStringLiteral("coherent_gain"), spectrum.window.coherentGain);
    json.insert(QStringLiteral("scalloping_loss_db"), spectrum.window.scallopingLossDb);
    json.insert(QStringLiteral("full_scale_volts"), spectrum.fullScaleVolts);
    json.insert(QStringLiteral("non_finite_samples"), static_cast<qint64>(info.nonFiniteSamples));
    std::vector<double> values;
    SpectrumValues(spectrum, info.unit, values);
    QJsonArray frequencies;
    QJsonArray readings;
    // The two arrays are filled in step, so index k in "frequency_hz" and in "values" refer to the
    // same line.
    for (size_t k = 0; k < values.size(); ++k) {
        frequencies.append(spectrum.frequency(static_cast<int32_t>(k)));
        readings.append(values[k]);
    }
    json.insert(QStringLiteral("frequency_hz"), frequencies);
    json.insert(QStringLiteral("values"), readings);
    // toJson gives UTF-8 bytes, indented for reading.
    return QJsonDocument(json).toJson(QJsonDocument::Indented).toStdString();
}

} // namespace korvex
