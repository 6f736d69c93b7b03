#include "cli/CliArguments.h"

#include "analysis/AnalysisSettings.h"
#include "cli/SpectrumCommand.h"
#include "core/AdUnitSettings.h"
#include "files/Cp932.h"
#include "files/SettingsSections.h"
#include "recording/InputFiles.h"

#include <cmath>

namespace korvex {
namespace {

constexpr const char* kUsage =
    "Usage:\n"
    "  korvex-cli analyse IN.DTA [--fft OUT.FFT] [--metrics] [--json]\n"
    "      Loads a data file as Korvex's data-load command does (the file's settings, codes\n"
    "      converted again, spectrum analysed) and prints the RMS readout, the largest peak\n"
    "      (amplitude, dB, Hz) and the resolution text as the main window shows them.\n"
    "      --fft OUT.FFT  also writes the spectrum table (an existing file is replaced).\n"
    "      --metrics      also prints the signal characteristics (SNR, THD, THD+N, SINAD,\n"
    "                     SFDR, ENOB, noise, noise density, code noise and resolutions).\n"
    "      --json         prints the readouts (and the metrics) as one JSON object in SI\n"
    "                     units instead; a metric that does not apply is null.\n"
    "      A refused file gets Korvex's message and the line, key and rule that failed.\n"
    "\n"
    "      With a .flac or .wav file (a Korvex recording, or a file another program wrote),\n"
    "      a window of it is analysed:\n"
    "      --from SECONDS     start of the window (default 0)\n"
    "      --count N          samples: 1024, 2048, ... 262144 (default: the largest that fits)\n"
    "      --full-scale VOLTS volts of a sample of 1.0 in a file without Korvex's metadata\n"
    "                         (default 1)\n"
    "\n"
    "  korvex-cli check-settings FILE.prf\n"
    "      Reads a settings file as Korvex does when the user opens one and prints the\n"
    "      settings found, or Korvex's message and the line, key and rule that failed.\n"
    "\n"
    "  korvex-cli measure [options]\n"
    "      Runs one measurement on the KVX2200M (the first FTDI serial port) and prints the\n"
    "      same readouts as analyse. Settings are Korvex's defaults unless --settings is given;\n"
    "      the options below override them.\n"
    "      --emulated-unit[=SIGNAL]  use the emulated unit (SIGNAL as for korvex)\n"
    "      --fast                    with the emulated unit: no real-time wait\n"
    "      --settings FILE.prf       take all settings from a settings file\n"
    "      --rate N                  rate index 0 (1.25 sps) .. 16 (31250 sps)\n"
    "      --filter sinc3|sinc5      digital filter (sinc5 is Sinc5+Sinc1)\n"
    "      --channel 0|1             input channel\n"
    "      --count N                 samples: 1024, 2048, ... 262144\n"
    "      --out OUT.DTA             save the data file as the automatic save writes it\n"
    "      --fft OUT.FFT             also write the spectrum table\n"
    "      --metrics, --json         as for analyse\n"
    "      Only the files named here are written: a settings file's automatic save is not\n"
    "      followed. Ctrl-C (or SIGTERM, SIGHUP) stops the unit and ends the measurement\n"
    "      without data; a unit that sends nothing for ten sample periods (at least two\n"
    "      seconds) ends it with the read error.\n"
    "\n"
    "  korvex-cli record [--emulated-unit[=SIGNAL]] [--fast] [--settings F.prf] [--rate N]\n"
    "                    [--filter sinc3|sinc5] [--channel 0|1]\n"
    "                    (--duration SECONDS | --samples N) --out FILE.flac|FILE.wav [--json]\n"
    "      Records from the unit into a 24-bit FLAC or WAV file (RF64 past 4 GiB) in\n"
    "      back-to-back runs of 262144 samples, for a duration (seconds of samples) or a\n"
    "      sample count, with a progress line on a terminal and a summary at the end (one\n"
    "      JSON object with --json). Ctrl-C, SIGTERM and SIGHUP stop the unit and finish the\n"
    "      file. Options as for measure.\n"
    "\n"
    "  korvex-cli report IN.DTA --pdf OUT.pdf [--landscape] [--ref REF.DTA]\n"
    "      [--from SECONDS] [--count N] [--full-scale VOLTS]\n"
    "      Loads a data file (and a reference drawn over it) as Korvex's load commands do and\n"
    "      writes the one-page printed report, with the largest peak in its readout lines,\n"
    "      to a PDF file at 600 dpi on the paper of the locale (A4, or Letter for US units),\n"
    "      portrait unless --landscape is given. An existing file is replaced.\n"
    "\n"
    "%SPECTRUM%"
    "  korvex-cli noise IN [--band F1:F2] [--allan] [--trend SECONDS] [--histogram OUT.csv]\n"
    "      Noise and drift figures of a data file or a recording; see korvex-cli noise.\n"
    "\n"
    "  korvex-cli --help\n"
    "  korvex-cli --version\n"
    "\n"
    "Exit code 0 on success, 1 on failure (the message goes to standard error), 2 for\n"
    "arguments that cannot be used.\n";

bool parseInteger(const QString& text, int32_t low, int32_t high, std::optional<int32_t>& out)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        return false;
    out = value;
    return true;
}

// Reads "--name value" or "--name=value"; `index` moves past what was used.
bool optionValue(const QStringList& arguments, int& index, const QString& name, QString& value)
{
    const QString& argument = arguments[index];
    if (argument.startsWith(name + QLatin1Char('='))) {
        value = argument.mid(name.size() + 1);
        return true;
    }
    if (argument != name || index + 1 >= arguments.size())
        return false;
    value = arguments[++index];
    return true;
}

// --metrics and --json, which analyse and measure both take.
bool parseOutputOption(const QString& argument, CliArguments& parsed)
{
    if (argument == QStringLiteral("--metrics"))
        parsed.metrics = true;
    else if (argument == QStringLiteral("--json"))
        parsed.json = true;
    else
        return false;
    return true;
}

bool parseMeasureOption(const QStringList& arguments, int& index, CliArguments& parsed,
                        QString& error)
{
    const QString& argument = arguments[index];
    QString value;
    if (IsEmulatedUnitSwitch(argument))
        return ParseEmulatedUnitSwitch(argument, parsed.unit, error);
    if (argument == QStringLiteral("--fast")) {
        parsed.fast = true;
        return true;
    }
    if (optionValue(arguments, index, QStringLiteral("--settings"), value)) {
        parsed.settingsFile = value;
        return true;
    }
    if (optionValue(arguments, index, QStringLiteral("--out"), value)) {
        parsed.dataFile = value;
        return true;
    }
    if (optionValue(arguments, index, QStringLiteral("--rate"), value)) {
        if (parseInteger(value, 0, kRateIndexCount - 1, parsed.rateIndex))
            return true;
        error = QStringLiteral("--rate takes a rate index 0..16");
        return false;
    }
    if (optionValue(arguments, index, QStringLiteral("--channel"), value)) {
        if (parseInteger(value, 0, 1, parsed.channel))
            return true;
        error = QStringLiteral("--channel takes 0 or 1");
        return false;
    }
    if (optionValue(arguments, index, QStringLiteral("--count"), value)) {
        std::optional<int32_t> count;
        if (parseInteger(value, 0, kMaxDataCount, count) && IsSelectableDataCount(*count)) {
            parsed.count = count;
            return true;
        }
        error = QStringLiteral("--count takes 1024, 2048, 4096, ... 262144");
        return false;
    }
    if (optionValue(arguments, index, QStringLiteral("--filter"), value)) {
        if (value == QStringLiteral("sinc3") || value == QStringLiteral("sinc5")) {
            parsed.sinc3 = value == QStringLiteral("sinc3");
            return true;
        }
        error = QStringLiteral("--filter takes sinc3 or sinc5");
        return false;
    }
    error = QStringLiteral("measure: unknown option ") + argument;
    return false;
}

// Korvex keeps every name it writes in code page 932, as its files store them (a data or FFT
// file holds its own path); a name the code page cannot hold would come back as another name,
// and so would a data or FFT file's path too long for its line.
bool checkWrittenName(const QString& option, const QString& path, QString& error)
{
    if (!IsCp932Encodable(path)) {
        error = QStringLiteral("%1: \"%2\" has characters that code page 932 (Shift-JIS) cannot "
                               "hold; Korvex's files record the name in that code page")
                    .arg(option, path);
        return false;
    }
    return true;
}

bool checkStoredName(const QString& option, const QString& path, QString& error)
{
    if (!checkWrittenName(option, path, error))
        return false;
    if (!IsStorableDataFileName(path)) {
        error = QStringLiteral("%1: \"%2\" is too long to be recorded in the file it names; "
                               "choose a shorter path")
                    .arg(option, path);
        return false;
    }
    return true;
}

bool parseNumber(const QString& text, double low, std::optional<double>& out)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < low)
        return false;
    out = value;
    return true;
}

// --from, --count and --full-scale: the window of a FLAC/WAV file that analyse and report
// read. True when the argument was one of them (`error` is set when its value is unusable).
bool parseWindowOption(const QStringList& arguments, int& index, CliArguments& parsed,
                       QString& error)
{
    QString value;
    if (optionValue(arguments, index, QStringLiteral("--from"), value)) {
        if (!parseNumber(value, 0.0, parsed.fromSeconds))
            error = QStringLiteral("--from takes seconds, 0 or more");
        return true;
    }
    if (optionValue(arguments, index, QStringLiteral("--count"), value)) {
        std::optional<int32_t> count;
        if (parseInteger(value, 0, kMaxDataCount, count) && IsSelectableDataCount(*count))
            parsed.count = count;
        else
            error = QStringLiteral("--count takes 1024, 2048, 4096, ... 262144");
        return true;
    }
    if (optionValue(arguments, index, QStringLiteral("--full-scale"), value)) {
        if (!parseNumber(value, 0.0, parsed.fullScale) || *parsed.fullScale <= 0.0)
            error = QStringLiteral("--full-scale takes volts above 0");
        return true;
    }
    return false;
}

bool checkWindowApplies(const CliArguments& parsed, QString& error)
{
    if ((parsed.fromSeconds || parsed.count || parsed.fullScale) &&
        !IsSoundFileName(parsed.input)) {
        error = QStringLiteral("--from, --count and --full-scale apply to .flac and .wav files");
        return false;
    }
    return true;
}

bool parseRecord(const QStringList& arguments, CliArguments& parsed, QString& error)
{
    parsed.command = CliArguments::Command::Record;
    for (int i = 1; i < arguments.size(); ++i) {
        QString value;
        if (optionValue(arguments, i, QStringLiteral("--duration"), value)) {
            if (!parseNumber(value, 0.0, parsed.durationSeconds) ||
                *parsed.durationSeconds <= 0.0) {
                error = QStringLiteral("--duration takes seconds above 0");
                return false;
            }
        } else if (optionValue(arguments, i, QStringLiteral("--samples"), value)) {
            bool ok = false;
            const qlonglong samples = value.toLongLong(&ok);
            if (!ok || samples <= 0) {
                error = QStringLiteral("--samples takes a count above 0");
                return false;
            }
            parsed.sampleTotal = samples;
        } else if (arguments[i] == QStringLiteral("--json")) {
            parsed.json = true;
        } else if (arguments[i] == QStringLiteral("--count") ||
                   arguments[i].startsWith(QStringLiteral("--count="))) {
            error = QStringLiteral("record: use --samples N or --duration SECONDS");
            return false;
        } else if (!parseMeasureOption(arguments, i, parsed, error)) {
            if (error.startsWith(QStringLiteral("measure: ")))
                error.replace(0, 7, QStringLiteral("record"));
            return false;
        }
    }
    if (parsed.fast && !parsed.unit.emulated) {
        error = QStringLiteral("--fast only applies to the emulated unit");
        return false;
    }
    if (parsed.durationSeconds.has_value() == parsed.sampleTotal.has_value()) {
        error = QStringLiteral("record takes one of --duration SECONDS and --samples N");
        return false;
    }
    if (parsed.dataFile.isEmpty() || !IsSoundFileName(parsed.dataFile)) {
        error = QStringLiteral("record takes --out FILE.flac or --out FILE.wav");
        return false;
    }
    return checkWrittenName(QStringLiteral("--out"), parsed.dataFile, error);
}

bool parseReport(const QStringList& arguments, CliArguments& parsed, QString& error)
{
    parsed.command = CliArguments::Command::Report;
    for (int i = 1; i < arguments.size(); ++i) {
        QString value;
        if (parseWindowOption(arguments, i, parsed, error)) {
            if (!error.isEmpty())
                return false;
        } else if (optionValue(arguments, i, QStringLiteral("--pdf"), value)) {
            parsed.pdfFile = value;
        } else if (optionValue(arguments, i, QStringLiteral("--ref"), value)) {
            parsed.refFile = value;
        } else if (arguments[i] == QStringLiteral("--landscape")) {
            parsed.landscape = true;
        } else if (!arguments[i].startsWith(QLatin1Char('-')) && parsed.input.isEmpty()) {
            parsed.input = arguments[i];
        } else {
            error = QStringLiteral("report: unexpected argument ") + arguments[i];
            return false;
        }
    }
    if (parsed.input.isEmpty() || parsed.pdfFile.isEmpty()) {
        error = QStringLiteral("report takes a data file and --pdf OUT.pdf");
        return false;
    }
    return checkWindowApplies(parsed, error) &&
           checkWrittenName(QStringLiteral("--pdf"), parsed.pdfFile, error);
}

} // namespace

QString CliUsage()
{
    return QString::fromUtf8(kUsage).replace(QStringLiteral("%SPECTRUM%"), SpectrumUsage());
}

bool ParseCliArguments(const QStringList& arguments, CliArguments& parsed, QString& error)
{
    parsed = CliArguments{};
    if (arguments.isEmpty() || arguments.contains(QStringLiteral("--help")) ||
        arguments.contains(QStringLiteral("-h"))) {
        parsed.command = CliArguments::Command::Help;
        return true;
    }
    if (arguments == QStringList{QStringLiteral("--version")}) {
        parsed.command = CliArguments::Command::Version;
        return true;
    }
    const QString& command = arguments.first();
    if (command == QStringLiteral("check-settings")) {
        if (arguments.size() != 2) {
            error = QStringLiteral("check-settings takes one settings file");
            return false;
        }
        parsed.command = CliArguments::Command::CheckSettings;
        parsed.input = arguments[1];
        return true;
    }
    if (command == QStringLiteral("analyse")) {
        parsed.command = CliArguments::Command::Analyse;
        for (int i = 1; i < arguments.size(); ++i) {
            QString value;
            if (parseWindowOption(arguments, i, parsed, error)) {
                if (!error.isEmpty())
                    return false;
            } else if (optionValue(arguments, i, QStringLiteral("--fft"), value)) {
                parsed.fftFile = value;
            } else if (parseOutputOption(arguments[i], parsed)) {
                continue;
            } else if (!arguments[i].startsWith(QLatin1Char('-')) && parsed.input.isEmpty()) {
                parsed.input = arguments[i];
            } else {
                error = QStringLiteral("analyse: unexpected argument ") + arguments[i];
                return false;
            }
        }
        if (parsed.input.isEmpty()) {
            error = QStringLiteral("analyse takes a data file");
            return false;
        }
        return checkWindowApplies(parsed, error) &&
               checkStoredName(QStringLiteral("--fft"), parsed.fftFile, error);
    }
    if (command == QStringLiteral("measure")) {
        parsed.command = CliArguments::Command::Measure;
        for (int i = 1; i < arguments.size(); ++i) {
            QString value;
            if (optionValue(arguments, i, QStringLiteral("--fft"), value))
                parsed.fftFile = value;
            else if (parseOutputOption(arguments[i], parsed))
                continue;
            else if (!parseMeasureOption(arguments, i, parsed, error))
                return false;
        }
        if (parsed.fast && !parsed.unit.emulated) {
            error = QStringLiteral("--fast only applies to the emulated unit");
            return false;
        }
        return checkStoredName(QStringLiteral("--out"), parsed.dataFile, error) &&
               checkStoredName(QStringLiteral("--fft"), parsed.fftFile, error);
    }
    if (command == QStringLiteral("report"))
        return parseReport(arguments, parsed, error);
    if (command == QStringLiteral("record"))
        return parseRecord(arguments, parsed, error);
    error = QStringLiteral("unknown command: ") + command;
    return false;
}

} // namespace korvex
