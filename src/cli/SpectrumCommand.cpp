// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/SpectrumCommand.h"

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "files/FileStore.h"
#include "recording/InputFiles.h"
#include "spectrum/SpectrumExport.h"
#include "spectrum/WelchAverager.h"

#include <algorithm>
#include <memory>

namespace korvex {
namespace {

// This is the starting length for defaultSegment, which halves it for shorter data.
constexpr int32_t kDefaultSegment = 16384;

constexpr const char* kUsage =
    "  korvex-cli spectrum IN.DTA|IN.flac|IN.wav [--segment N] [--overlap P]\n"
    "                     [--window W] [--average A] [--units U] [--csv OUT.csv] [--json]\n"
    "      The averaged spectrum of a data file or a recording by Welch's method: segments\n"
    "      with their mean removed, windowed and averaged, in double precision.\n"
    "      --segment N   segment length, a power of two from 256 up to the data (default\n"
    "                    16384, or the longest the data holds)\n"
    "      --overlap P   0, 50 (default), 67 or 75 %\n"
    "      --window W    rect, hann (default), hamming, blackman, bh7 (7-term\n"
    "                    Blackman-Harris), flattop\n"
    "      --average A   linear (default), linear:K (the last K segments), exp:SECONDS,\n"
    "                    peak, min\n"
    "      --units U     vrms, dbv, dbfs (amplitude: read tones), v_rthz (default),\n"
    "                    dbv_rthz (density: read noise)\n"
    "      --csv OUT.csv writes the spectrum there ('#' lines with the settings, then\n"
    "                    frequency_hz,<unit> from DC to Nyquist); without --csv and --json\n"
    "                    the CSV goes to standard output\n"
    "      --json        one JSON object on standard output (settings, line width, ENBW,\n"
    "                    averages, frequency_hz and values)\n"
    "\n";

// One switch of the spectrum command, already read by ReadCommandLine.
bool applySpectrumSwitch(const GivenSwitch& given, SpectrumArguments& parsed, QString& error)
{
    // Each branch sets `ok` false and writes an error that names the bad value. Ranges, such as
    // power-of-two lengths and the allowed overlaps, are left to CheckWelchSettings after all
    // switches are read. ReadCommandLine accepts only the switches listed in
    // ParseSpectrumArguments, so the final else is --json.
    const QString& name = given.name;
    const QString& value = given.value;
    bool ok = true;
    if (name == QStringLiteral("--segment")) {
        // Text that is not a number sets `ok` false, but segmentGiven is set either way, since a
        // failure stops parsing.
        parsed.settings.segmentLength = value.toInt(&ok);
        parsed.segmentGiven = true;
        if (!ok)
            error = QStringLiteral("--segment takes a whole number, not ") + value;
    } else if (name == QStringLiteral("--overlap")) {
        parsed.settings.overlapPercent = value.toInt(&ok);
        if (!ok)
            error = QStringLiteral("--overlap takes 0, 50, 67 or 75, not ") + value;
    } else if (name == QStringLiteral("--window")) {
        ok = ParseSpectralWindow(value.toStdString(), parsed.settings.window);
        if (!ok)
            error = QStringLiteral("--window takes rect, hann, hamming, blackman, bh7 or "
                                   "flattop, not ") +
                    value;
    } else if (name == QStringLiteral("--average")) {
        ok = ParseAveraging(value.toStdString(), parsed.settings.averaging);
        if (!ok)
            error = QStringLiteral("--average takes linear, linear:K (K from 1 to 10000), "
                                   "exp:SECONDS (more than 0), peak or min, not ") +
                    value;
    } else if (name == QStringLiteral("--units")) {
        ok = ParseSpectrumUnit(value.toStdString(), parsed.unit);
        if (!ok)
            error =
                QStringLiteral("--units takes vrms, v_rthz, dbv, dbv_rthz or dbfs, not ") + value;
    } else if (name == QStringLiteral("--csv")) {
        // "--csv -" is standard output, where the CSV goes without --csv as well.
        parsed.csvFile = IsStandardStream(value) ? QString() : value;
        parsed.csvToStandardOutput = IsStandardStream(value);
    } else {
        parsed.json = true;
    }
    return ok;
}

// The longest power of two from 256 to 16384 that the data holds; 16384 when the length is
// not known in advance.
int32_t defaultSegment(int64_t samples)
{
    // A negative count means the length is not known before reading.
    if (samples < 0)
        return kDefaultSegment;
    int32_t segment = kDefaultSegment;
    // The length is halved until it fits or reaches kShortestSegment: 5000 samples go 16384, 8192,
    // 4096. Data shorter than the shortest segment keeps that segment and is refused later in
    // SpectrumCommand.
    while (segment > kShortestSegment && segment > samples)
        segment /= 2;
    return segment;
}

void printFailure(const QString& input, const QString& reason)
{
    PrintError(QStringLiteral("korvex-cli: %1: %2\n").arg(input, reason));
}

} // namespace

QString SpectrumUsage()
{
    return QString::fromUtf8(kUsage);
}

bool ParseSpectrumArguments(const QStringList& arguments, SpectrumArguments& parsed, QString& error)
{
    // The result is reset so that nothing from an earlier parse leaks into this one.
    parsed = SpectrumArguments{};
    const QString command = QStringLiteral("spectrum");
    CommandLine line;
    if (!ReadCommandLine(command, arguments,
                         {{"--segment", SwitchValue::Required},
                          {"--overlap", SwitchValue::Required},
                          {"--window", SwitchValue::Required},
                          {"--average", SwitchValue::Required},
                          {"--units", SwitchValue::Required},
                          {"--csv", SwitchValue::Required},
                          {"--json", SwitchValue::None}},
                         line, error))
        return false;
    for (const GivenSwitch& given : line.switches) {
        if (!applySpectrumSwitch(given, parsed, error))
            return false;
    }
    // More than one operand is refused here; none at all shows up below as an empty input.
    if (line.operands.size() > 1) {
        error = QStringLiteral("spectrum takes one data file or recording");
        return false;
    }
    // The CSV and the JSON object cannot share standard output.
    if (parsed.csvToStandardOutput && parsed.json) {
        error = QStringLiteral("spectrum: --csv - writes the CSV on standard output; --json "
                               "cannot go there too");
        return false;
    }
    // value(0) gives an empty string when no operand was given.
    parsed.input = line.operands.value(0);
    if (IsStandardStream(parsed.input)) {
        error = QStringLiteral("spectrum reads a file by its name, not - (standard input)");
        return false;
    }
    if (parsed.input.isEmpty()) {
        error = QStringLiteral("spectrum needs a data file or recording to analyse");
        return false;
    }
    // An empty string from the check means the settings can be used together.
    const std::string problem = CheckWelchSettings(parsed.settings);
    if (!problem.empty()) {
        error = QStringLiteral("spectrum: ") + QString::fromStdString(problem);
        return false;
    }
    return true;
}

int SpectrumCommand(const SpectrumArguments& arguments)
{
    std::string error;
    const std::unique_ptr<InputFileSource> source =
        OpenInputFile(arguments.input, InputWindow{}, kForeignFullScaleVolts, error);
    if (!source) {
        printFailure(arguments.input, QString::fromStdString(error));
        return kExitFailure;
    }
    const int64_t samples = source->sampleCount();
    WelchSettings settings = arguments.settings;
    // The default length is picked from the source's actual sample count, but only when --segment
    // was not given.
    if (!arguments.segmentGiven)
        settings.segmentLength = defaultSegment(samples);
    // This check applies only when the length is known. For example, 3000 samples with --segment
    // 4096 fail here, before any data is read.
    if (samples >= 0 && samples < settings.segmentLength) {
        printFailure(arguments.input,
                     QStringLiteral("the data holds %1 samples, fewer than one segment of %2")
                         .arg(samples)
                         .arg(settings.segmentLength));
        return kExitFailure;
    }
    WelchAverager averager;
    // The averager can still refuse settings that passed the parser's check.
    if (!averager.setSettings(settings, error)) {
        printFailure(arguments.input, QString::fromStdString(error));
        return kExitFailure;
    }
    // deliver streams every sample of the source into the averager.
    if (!source->deliver(averager, error)) {
        printFailure(arguments.input, QString::fromStdString(error));
        return kExitFailure;
    }
    // Non-finite samples only produce a warning: the run goes on without the segments that hold
    // them.
    if (averager.nonFiniteSamples() > 0) {
        printFailure(arguments.input,
                     QStringLiteral("%1 samples are not numbers; the segments holding them are "
                                    "left out")
                         .arg(averager.nonFiniteSamples()));
    }
    // There is no spectrum when no whole segment of valid samples arrived, for example when an
    // input of unknown length proves shorter than one segment, or when every segment holds a
    // non-finite sample.
    if (!averager.hasSpectrum()) {
        printFailure(arguments.input,
                     QStringLiteral("no whole segment of %1 valid samples in %2 samples")
                         .arg(settings.segmentLength)
                         .arg(averager.samplesReceived()));
        return kExitFailure;
    }

    SpectrumExportInfo info;
    info.input = arguments.input.toStdString();
    info.settings = settings;
    info.unit = arguments.unit;
    info.nonFiniteSamples = averager.nonFiniteSamples();
    AveragedSpectrum spectrum;
    averager.result(spectrum);
    // The file is written before anything goes to standard output, so a failed write returns with
    // no JSON printed.
    if (!arguments.csvFile.isEmpty()) {
        if (!WriteFileAtomically(arguments.csvFile,
                                 QByteArray::fromStdString(SpectrumCsv(info, spectrum)))) {
            printFailure(arguments.csvFile, QStringLiteral("the spectrum could not be written"));
            return kExitFailure;
        }
    }
    // JSON goes to standard output even when a CSV file was written. The CSV goes there only when
    // there is neither a file nor --json, which includes "--csv -".
    if (arguments.json)
        PrintOut(QString::fromStdString(SpectrumJson(info, spectrum)));
    else if (arguments.csvFile.isEmpty())
        PrintOut(QString::fromStdString(SpectrumCsv(info, spectrum)));
    return kExitSuccess;
}

} // namespace korvex
