// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/NoiseCommand.h"

#include "cli/CliArguments.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "files/FileStore.h"
#include "noise/DensityFigures.h"
#include "noise/NoiseAnalysis.h"
#include "noise/NoiseReport.h"
#include "recording/InputFiles.h"

#include <QJsonDocument>

#include <cmath>
#include <optional>

namespace korvex {
namespace {

// Help text for the noise command, returned by NoiseUsage.
constexpr const char* kNoiseUsage =
    "  korvex-cli noise IN [--band F1:F2] [--allan] [--trend SECONDS] [--histogram OUT.csv]\n"
    "                      [--json]\n"
    "      Noise and drift figures of a data file (.DTA) or a recording (.flac, .wav): code\n"
    "      histogram statistics and resolutions, 0.1-10 Hz peak to peak, white density and\n"
    "      1/f corner, drift per hour.\n"
    "      --band F1:F2         also the RMS noise from F1 to F2 Hz from the averaged density\n"
    "      --allan              also the overlapping Allan deviation, octave-spaced\n"
    "      --trend SECONDS      also the mean, RMS noise and tone of blocks of SECONDS\n"
    "      --histogram OUT.csv  writes code,count for every code that occurs\n"
    "      --json               one JSON object in SI units; a figure the data does not\n"
    "                           allow is null\n";

// The noise command's own switches, read from the arguments after its name rather than into
// CliArguments.
struct NoiseArguments
{
    QString input;
    std::optional<FrequencyBand> band;
    bool allan = false;
    std::optional<double> trendSeconds;
    QString histogramFile;
    bool json = false;
};

// Accepts zero but refuses negatives, NaN, infinities and text that does not parse. A caller that
// needs a strictly positive number checks that itself.
std::optional<double> PositiveNumber(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) && value >= 0.0 ? std::optional<double>(value) : std::nullopt;
}

bool Parse(const QStringList& arguments, NoiseArguments& parsed, QString& error)
{
    CommandLine line;
    // None of these switches is Optional, so every value that is needed is present and non-empty
    // once ReadCommandLine succeeds.
    if (!ReadCommandLine(QStringLiteral("noise"), arguments,
                         {{"--allan", SwitchValue::None},
                          {"--json", SwitchValue::None},
                          {"--band", SwitchValue::Required},
                          {"--trend", SwitchValue::Required},
                          {"--histogram", SwitchValue::Required}},
                         line, error))
        return false;
    // Switches are applied in order, so a repeated --band or --trend leaves the last one in force.
    for (const GivenSwitch& given : line.switches) {
        if (given.name == QStringLiteral("--allan")) {
            parsed.allan = true;
        } else if (given.name == QStringLiteral("--json")) {
            parsed.json = true;
        } else if (given.name == QStringLiteral("--band")) {
            // "10:100" gives two parts and is accepted, and "0:10" passes too. "10:100:1000" has
            // three parts, and "5:5" fails the F2 > F1 test; both are refused.
            const QStringList parts = given.value.split(QLatin1Char(':'));
            const std::optional<double> from =
                parts.size() == 2 ? PositiveNumber(parts[0]) : std::nullopt;
            const std::optional<double> to =
                parts.size() == 2 ? PositiveNumber(parts[1]) : std::nullopt;
            if (!from || !to || !(*to > *from)) {
                error = QStringLiteral("noise: --band takes F1:F2 in Hz with F1 < F2");
                return false;
            }
            parsed.band = FrequencyBand{*from, *to};
        } else if (given.name == QStringLiteral("--trend")) {
            parsed.trendSeconds = PositiveNumber(given.value);
            // "0" gets through PositiveNumber and is refused here, since a block must have some
            // length.
            if (!parsed.trendSeconds || !(*parsed.trendSeconds > 0.0)) {
                error = QStringLiteral("noise: --trend takes a block length in seconds");
                return false;
            }
        } else {
            // Only --histogram can reach this branch, because ReadCommandLine refuses any name not
            // in the table.
            parsed.histogramFile = given.value;
        }
    }
    // The input is opened by its name, so standard input ("-") is refused, as are a missing
    // operand and a second one.
    if (line.operands.size() != 1 || IsStandardStream(line.operands.first())) {
        error = QStringLiteral("noise takes one data file or recording, by its name");
        return false;
    }
    parsed.input = line.operands.first();
    return true;
}

void PrintText(const NoiseFigures& figures, const NoiseArguments& arguments)
{
    PrintOut(QStringLiteral("ノイズ解析\n"));
    for (const NoiseRow& row : NoiseRows(figures))
        PrintOut(QStringLiteral("  %1: %2\n").arg(row.label, row.value));
    if (arguments.allan) {
        PrintOut(QStringLiteral("アラン偏差\n  tau [s]          ADEV [V]\n"));
        for (const AllanPoint& p : figures.allan)
            PrintOut(QStringLiteral("  %1  %2\n")
                         .arg(p.tauSeconds, -15, 'g', 6)
                         .arg(p.deviationV, 0, 'g', 6));
        // An empty result prints kNoFigure, so the section under its heading is never blank. The
        // trend section below has no such line.
        if (figures.allan.empty())
            PrintOut(QStringLiteral("  %1\n").arg(kNoFigure));
    }
    if (arguments.trendSeconds) {
        PrintOut(QStringLiteral("トレンド\n  t [s]            mean [V]         rms [V]\n"));
        for (const TrendPoint& p : figures.trend)
            PrintOut(QStringLiteral("  %1  %2  %3\n")
                         .arg(p.startSeconds, -15, 'g', 8)
                         .arg(p.meanV, -15, 'g', 9)
                         .arg(p.rmsV, 0, 'g', 6));
    }
}

} // namespace

QString NoiseUsage()
{
    return QString::fromUtf8(kNoiseUsage);
}

int NoiseCommand(const QStringList& argumentList)
{
    NoiseArguments arguments;
    QString error;
    if (!Parse(argumentList, arguments, error)) {
        PrintError(QStringLiteral("korvex-cli: ") + error + QLatin1Char('\n') + CliUsageHint());
        return kExitUsage;
    }
    std::string reason;
    const std::unique_ptr<InputFileSource> source =
        OpenInputFile(arguments.input, InputWindow{}, kForeignFullScaleVolts, reason);
    if (!source) {
        PrintError(QStringLiteral("korvex-cli: %1: %2\n")
                       .arg(arguments.input, QString::fromStdString(reason)));
        return kExitFailure;
    }
    NoiseSettings settings;
    // Without --trend, the block length NoiseSettings starts with is kept.
    settings.trendBlockSeconds = arguments.trendSeconds.value_or(settings.trendBlockSeconds);
    settings.band = arguments.band;
    // Derived from the source's sample rate and sample count, so it must be set before
    // NoiseAnalysis is built from these settings.
    settings.densitySegmentLength =
        DensitySegmentLength(source->format().sampleRateHz, source->sampleCount());
    NoiseAnalysis analysis(settings);
    // The source feeds its samples into the analysis and fills `reason` if reading fails.
    if (!source->deliver(analysis, reason)) {
        PrintError(QStringLiteral("korvex-cli: %1: %2\n")
                       .arg(arguments.input, QString::fromStdString(reason)));
        return kExitFailure;
    }
    const NoiseFigures figures = analysis.figures();
    // The histogram is written before any figures are printed. A failed write therefore ends with
    // exit code 1 and nothing on standard output.
    if (!arguments.histogramFile.isEmpty() &&
        !WriteFileAtomically(arguments.histogramFile, HistogramCsv(analysis.histogram()))) {
        PrintError(QStringLiteral("korvex-cli: %1: the histogram could not be written\n")
                       .arg(arguments.histogramFile));
        return kExitFailure;
    }
    if (arguments.json) {
        // Tells NoiseJson which of the optional sections were asked for.
        const NoiseJsonParts parts{arguments.band.has_value(), arguments.allan,
                                   arguments.trendSeconds.has_value()};
        PrintOut(QString::fromUtf8(
            QJsonDocument(NoiseJson(figures, parts)).toJson(QJsonDocument::Indented)));
    } else {
        PrintText(figures, arguments);
    }
    return kExitSuccess;
}

} // namespace korvex
