// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV and JSON forms of a spectrum read back to the same numbers, with every setting.
#include "SpectrumTestSignals.h"

#include "spectrum/SpectrumExport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <sstream>

namespace korvex {
namespace {

struct Exported
{
    SpectrumExportInfo info;
    AveragedSpectrum spectrum;
    std::vector<double> values;
};

Exported MakeExport(SpectrumUnit unit)
{
    Exported exported;
    // The path holds a comma and a newline; the CSV test expects the newline to come out as a
    // space in the input comment line.
    exported.info.input = "/tmp/a,b\nc.DTA";
    exported.info.settings.segmentLength = 256;
    // 67 % of 256 is 171.52, and the CSV is expected to report 171 overlap samples.
    exported.info.settings.overlapPercent = 67;
    exported.info.settings.window = SpectralWindow::BlackmanHarris7;
    exported.info.settings.averaging.mode = AveragingMode::LinearLast;
    exported.info.settings.averaging.lastCount = 3;
    exported.info.unit = unit;
    // A rate of 31250 / 3 Hz over 256-sample segments gives the 40.690104166666664 Hz line width
    // checked below, and LinearLast with a count of 3 leaves the 3 averages both exports report.
    exported.spectrum =
        test::WelchOf(test::Sine(2000, 0.1, 0.1234), 31250.0 / 3.0, exported.info.settings);
    SpectrumValues(exported.spectrum, unit, exported.values);
    return exported;
}

TEST(SpectrumExport, CsvHoldsSettingsAndEveryLineExactly)
{
    const Exported exported = MakeExport(SpectrumUnit::DbvPerRootHz);
    std::istringstream csv(SpectrumCsv(exported.info, exported.spectrum));
    std::string line;
    std::vector<std::string> comments;
    // Reads the leading "# " lines. The first line that is not one ends the loop and stays in
    // line, so it must be the column header.
    while (std::getline(csv, line) && line.rfind("# ", 0) == 0)
        comments.push_back(line);
    EXPECT_NE(std::find(comments.begin(), comments.end(), "# input: /tmp/a,b c.DTA"),
              comments.end());
    for (const char* expected :
         {"# segment_length: 256", "# overlap_percent: 67", "# overlap_samples: 171",
          "# window: bh7", "# averaging: linear:3", "# averages: 3", "# unit: dbv_rthz",
          "# sample_rate_hz: 10416.666666666666", "# line_width_hz: 40.690104166666664"}) {
        EXPECT_NE(std::find(comments.begin(), comments.end(), expected), comments.end())
            << expected;
    }
    EXPECT_EQ(line, "frequency_hz,dbv_rthz");
    size_t k = 0;
    while (std::getline(csv, line)) {
        ASSERT_LT(k, exported.values.size());
        const size_t comma = line.find(',');
        ASSERT_NE(comma, std::string::npos);
        // EXPECT_EQ on doubles: the text must parse back to exactly the stored frequency and
        // value, not merely a close one.
        EXPECT_EQ(std::stod(line.substr(0, comma)),
                  exported.spectrum.frequency(static_cast<int32_t>(k)));
        EXPECT_EQ(std::stod(line.substr(comma + 1)), exported.values[k]) << line;
        ++k;
    }
    // A 256-sample segment has 256 / 2 + 1 = 129 lines.
    EXPECT_EQ(k, 129u); // DC to Nyquist
}

TEST(SpectrumExport, JsonHoldsSettingsAndBothArraysExactly)
{
    const Exported exported = MakeExport(SpectrumUnit::Vrms);
    const std::string text = SpectrumJson(exported.info, exported.spectrum);
    QJsonParseError error;
    // object() of a failed parse is empty, so the parse error is asserted first to keep the field
    // checks meaningful.
    const QJsonObject json =
        QJsonDocument::fromJson(QByteArray::fromStdString(text), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(json.value("schema_version").toInt(), 1);
    EXPECT_EQ(json.value("window").toString(), "bh7");
    EXPECT_EQ(json.value("averaging").toString(), "linear:3");
    EXPECT_EQ(json.value("unit").toString(), "vrms");
    EXPECT_EQ(json.value("averages").toInt(), 3);
    EXPECT_EQ(json.value("segment_length").toInt(), 256);
    // These are exact comparisons, so the JSON doubles must round-trip to the spectrum's own
    // values.
    EXPECT_EQ(json.value("line_width_hz").toDouble(), exported.spectrum.lineWidthHz);
    EXPECT_EQ(json.value("enbw_hz").toDouble(), exported.spectrum.enbwHz);
    const QJsonArray frequencies = json.value("frequency_hz").toArray();
    const QJsonArray values = json.value("values").toArray();
    ASSERT_EQ(values.size(), 129);
    ASSERT_EQ(frequencies.size(), 129);
    for (int k = 0; k < values.size(); ++k) {
        EXPECT_EQ(frequencies[k].toDouble(), exported.spectrum.frequency(k));
        EXPECT_EQ(values[k].toDouble(), exported.values[static_cast<size_t>(k)]);
    }
    // Numbers are written in their shortest exact form.
    EXPECT_NE(text.find("\"sample_rate_hz\": 10416.666666666666"), std::string::npos);
}

} // namespace
} // namespace korvex
