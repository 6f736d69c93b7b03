// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliArguments.h"

#include "analysis/AnalysisSettings.h"
#include "cli/CommandLine.h"
#include "cli/SpectrumCommand.h"
#include "core/AdUnitSettings.h"
#include "files/Cp932.h"
#include "files/SettingsSections.h"
#include "messages/NameRefusal.h"
#include "recording/InputFiles.h"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace korvex {
namespace {

// The help text that CliUsage returns; the "%SPECTRUM%" marker is replaced there by the spectrum
// command's usage, so it must stay spelled exactly as it is.
constexpr const char* kUsage =
    "Usage: korvex-cli COMMAND [ARGUMENTS]\n"
    "Korvex's files and measurements from the command line: analyse a data file, check a\n"
    "settings file, measure with the KVX2200M or print a report.\n"
    "\n"
    "Commands:\n"
    "  korvex-cli analyse IN.DTA [--fft OUT.FFT] [--metrics] [--json]\n"
    "      Loads a data file as Korvex's data-load command does (the file's settings, codes\n"
    "      converted again, spectrum analysed) and prints the RMS readout, the largest peak\n"
    "      (amplitude, dB, Hz) and the resolution text as the main window shows them.\n"
    "\n"
    "      --fft OUT.FFT  also writes the spectrum table (an existing file is replaced);\n"
    "                     --fft - writes it on standard output instead of the readouts.\n"
    "      --metrics      also prints the signal characteristics (SNR, THD, THD+N, SINAD,\n"
    "                     SFDR, ENOB, noise, noise density, code noise and resolutions).\n"
    "      --json         prints the readouts (and the metrics) as one JSON object in SI\n"
    "                     units instead, with its schema_version; a metric that does not\n"
    "                     apply is null.\n"
    "\n"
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
    "      Runs one measurement on the KVX2200M (its FTDI FIFO bridge) and prints the\n"
    "      same readouts as analyse. Settings are Korvex's defaults unless --settings is given;\n"
    "      the options below override them.\n"
    "\n"
    "      --emulated-unit[=SIGNAL]  use the emulated unit (SIGNAL as for korvex)\n"
    "      --fast                    with the emulated unit: no real-time wait\n"
    "      --settings FILE.prf       take all settings from a settings file\n"
    "      --rate N                  rate index 0 (1.25 sps) .. 16 (31250 sps)\n"
    "      --filter sinc3|sinc5      digital filter (sinc5 is Sinc5+Sinc1)\n"
    "      --channel 0|1             input channel\n"
    "      --count N                 samples: 1024, 2048, ... 262144\n"
    "      --out OUT.DTA             save the data file as the automatic save writes it\n"
    "      --fft OUT.FFT             also write the spectrum table (- as for analyse)\n"
    "      --metrics, --json         as for analyse\n"
    "\n"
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
    "      portrait unless --landscape is given. An existing file is replaced. A refused\n"
    "      file is named with the line, key and rule that failed.\n"
    "\n"
    "%SPECTRUM%"
    "  korvex-cli noise IN [--band F1:F2] [--allan] [--trend SECONDS] [--histogram OUT.csv]\n"
    "      Noise and drift figures of a data file or a recording; see korvex-cli noise.\n"
    "\n"
    "Options:\n"
    "  -h, --help     print this help and exit\n"
    "  --version      print the version and exit\n"
    "\n"
    "A file argument \"-\" is standard input (IN.DTA, FILE.prf) or standard output (--fft).\n"
    "\"--\" ends the switches, for a file whose name begins with \"-\". A switch's value\n"
    "follows it (--fft OUT.FFT) or is joined with \"=\" (--fft=OUT.FFT); it cannot be empty.\n"
    "\n"
    "Exit status: 0 on success; 1 on failure, with the message on standard error (a\n"
    "failed write to standard output too); 2 for arguments that cannot be used; 130 when\n"
    "ended by SIGINT (Ctrl-C), 143 by SIGTERM, 129 by SIGHUP. With a file to write that\n"
    "fails, nothing is printed on standard output.\n";

// Accepts only whole numbers from low to high, both included; for example "--rate 17" fails when
// high is 16, and so do "3.5" and text. On failure out is left as it was.
bool parseInteger(const QString& text, int32_t low, int32_t high, std::optional<int32_t>& out)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        return false;
    out = value;
    return true;
}

// Sets the message and returns false, so a check can fail with a single return statement.
bool refuse(QString& error, const QString& reason)
{
    error = reason;
    return false;
}

// --metrics, --json and --fft, which analyse and measure both take. The spectrum table on
// standard output (--fft -) is then the whole output, so the readouts are not asked for.
constexpr SwitchSpec kMetricsSwitch{"--metrics", SwitchValue::None};
// These specs are used both in the switch lists given to ReadCommandLine and in the name
// comparisons in applyOutputSwitch, so each name is written only once.
constexpr SwitchSpec kJsonSwitch{"--json", SwitchValue::None};
constexpr SwitchSpec kFftSwitch{"--fft", SwitchValue::Required};

// The switches of the commands that run the unit (measure, record), with the command's own.
std::vector<SwitchSpec> UnitSwitchesAnd(std::initializer_list<SwitchSpec> own)
{
    // --emulated-unit may be given with or without a value; the others need one. --count is not in
    // this list, so measure adds it itself and record does not take it.
    std::vector<SwitchSpec> switches = {
        {"--emulated-unit", SwitchValue::Optional}, {"--fast", SwitchValue::None},
        {"--settings", SwitchValue::Required},      {"--out", SwitchValue::Required},
        {"--rate", SwitchValue::Required},          {"--channel", SwitchValue::Required},
        {"--filter", SwitchValue::Required}};
    // The command's own switches follow the shared ones.
    switches.insert(switches.end(), own.begin(), own.end());
    return switches;
}

void applyOutputSwitch(const GivenSwitch& given, CliArguments& parsed)
{
    // Names other than the three output switches leave parsed unchanged, so this can serve as the
    // last branch of a dispatch. The --fft value is stored as given, including "-".
    if (given.name == QLatin1String(kMetricsSwitch.name))
        parsed.metrics = true;
    else if (given.name == QLatin1String(kJsonSwitch.name))
        parsed.json = true;
    else if (given.name == QLatin1String(kFftSwitch.name))
        parsed.fftFile = given.value;
}

bool checkOutputSwitches(const QString& command, const CliArguments& parsed, QString& error)
{
    // "--fft -" makes the spectrum table the whole of standard output, so asking for JSON or
    // metrics at the same time is refused.
    if (IsStandardStream(parsed.fftFile) && (parsed.json || parsed.metrics))
        return refuse(error, command + QStringLiteral(": --fft - writes the spectrum table on "
                                                      "standard output; --json and --metrics "
                                                      "cannot go there too"));
    return true;
}

// A file used by its name cannot be "-": a settings file, a data file that records its own
// name, a PDF written beside its temporary copy, a reference read beside the data.
bool refuseStandardStream(const QString& command, const QString& option, const QString& value,
                          QString& error)
{
    // Any value other than "-" passes; a value of "-" produces an error that names the command and
    // the option.
    if (!IsStandardStream(value))
        return true;
    return refuse(error, QStringLiteral("%1: %2 takes a file name, not - (standard input or "
                                        "output)")
                             .arg(command, option));
}

// Korvex keeps every name it writes in code page 932, as its files store them (a data or FFT
// file holds its own path); a name the code page cannot hold would come back as another name,
// and so would a data or FFT file's path too long for its line.
// A control character (a line feed above all) would split the line the name is recorded on.
bool checkWrittenName(const QString& option, const QString& path, QString& error)
{
    // The code page check comes before the control character check, so a name failing both reports
    // only the code page problem.
    if (!IsCp932Encodable(path)) {
        error = QStringLiteral("%1: \"%2\" has characters that code page 932 (Shift-JIS) cannot "
                               "hold; Korvex's files record the name in that code page")
                    .arg(option, path);
        return false;
    }
    if (!IsWritableName(path)) {
        // The name and the list of refused characters are printed with their control characters
        // made visible, so a line feed in the name does not break the message.
        error = QStringLiteral("%1: \"%2\" has control characters (%3); Korvex's files record "
                               "the name on one line")
                    .arg(option, WithControlCharactersShown(path),
                         WithControlCharactersShown(RefusedCharacters(path, IsWritableName)));
        return false;
    }
    return true;
}

bool checkStoredName(const QString& option, const QString& path, QString& error)
{
    // "-" means standard output, which records no name, so it skips all the name checks.
    if (IsStandardStream(path))
        return true;
    if (!checkWrittenName(option, path, error))
        return false;
    // The length check comes last, after the name has been shown to be encodable and free of
    // control characters.
    if (!IsStorableDataFileName(path)) {
        error = QStringLiteral("%1: \"%2\" is too long to be recorded in the file it names; "
                               "choose a shorter path")
                    .arg(option, path);
        return false;
    }
    return true;
}

// The one input file of analyse, check-settings and report.
bool takeInput(const QString& command, const CommandLine& line, const QString& what,
               CliArguments& parsed, QString& error)
{
    // Exactly one operand is required; no operands and two operands give the same message, for
    // example "analyse takes one data file (- for standard input)".
    if (line.operands.size() != 1)
        return refuse(error, QStringLiteral("%1 takes one %2").arg(command, what));
    parsed.input = line.operands.first();
    return true;
}

bool parseNumber(const QString& text, double low, std::optional<double>& out)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // NaN, infinities and values below low are refused. low itself is accepted, so a caller that
    // needs a value strictly above zero has to refuse 0 on its own.
    if (!ok || !std::isfinite(value) || value < low)
        return false;
    out = value;
    return true;
}

// --from, --count and --full-scale: the window of a FLAC/WAV file that analyse and report
// read.
constexpr SwitchSpec kFromSwitch{"--from", SwitchValue::Required};
constexpr SwitchSpec kCountSwitch{"--count", SwitchValue::Required};
constexpr SwitchSpec kFullScaleSwitch{"--full-scale", SwitchValue::Required};

// True when the switch was one of the window's (`error` is set when its value is unusable).
bool applyWindowSwitch(const GivenSwitch& given, CliArguments& parsed, QString& error)
{
    // A window switch returns true even when its value is refused; the caller detects the failure
    // by a non-empty error, so error has to come in empty.
    if (given.name == QLatin1String(kFromSwitch.name)) {
        if (!parseNumber(given.value, 0.0, parsed.fromSeconds))
            error = QStringLiteral("--from takes seconds, 0 or more");
        return true;
    }
    if (given.name == QLatin1String(kCountSwitch.name)) {
        std::optional<int32_t> count;
        // The range check comes first so that IsSelectableDataCount only sees counts up to
        // kMaxDataCount; a value such as 3000 is in range but refused by that second test.
        if (parseInteger(given.value, 0, kMaxDataCount, count) && IsSelectableDataCount(*count))
            parsed.count = count;
        else
            error = QStringLiteral("--count takes 1024, 2048, 4096, ... 262144");
        return true;
    }
    if (given.name == QLatin1String(kFullScaleSwitch.name)) {
        // 0 gets through parseNumber and is refused here. If parsing fails, the || short-circuits,
        // so the empty optional is never dereferenced.
        if (!parseNumber(given.value, 0.0, parsed.fullScale) || *parsed.fullScale <= 0.0)
            error = QStringLiteral("--full-scale takes volts above 0");
        return true;
    }
    return false;
}

bool checkWindowApplies(const CliArguments& parsed, QString& error)
{
    // Any window switch together with an input that is not a sound file is refused. This runs
    // after takeInput, so the input name is already set.
    if ((parsed.fromSeconds || parsed.count || parsed.fullScale) && !IsSoundFileName(parsed.input))
        return refuse(error,
                      QStringLiteral("--from, --count and --full-scale apply to .flac and .wav "
                                     "files"));
    return true;
}

bool parseAnalyse(const QStringList& arguments, CliArguments& parsed, QString& error)
{
    const QString command = QStringLiteral("analyse");
    parsed.command = CliArguments::Command::Analyse;
    CommandLine line;
    // The list gives each switch analyse takes and whether it needs a value.
    if (!ReadCommandLine(
            command, arguments,
            {kFftSwitch, kMetricsSwitch, kJsonSwitch, kFromSwitch, kCountSwitch, kFullScaleSwitch},
            line, error))
        return false;
    // Switches are applied in the order given. Window switches are tried first and the rest go to
    // the output switches; the first window value that is refused stops parsing.
    for (const GivenSwitch& given : line.switches) {
        if (!applyWindowSwitch(given, parsed, error))
            applyOutputSwitch(given, parsed);
        else if (!error.isEmpty())
            return false;
    }
    // The checks run in this order and && stops at the first failure, so only that failure's
    // message is kept: input count, window with a sound file, output conflict, then the --fft
    // name.
    return takeInput(command, line, QStringLiteral("data file (- for standard input)"), parsed,
                     error) &&
           checkWindowApplies(parsed, error) && checkOutputSwitches(command, parsed, error) &&
           checkStoredName(QStringLiteral("--fft"), parsed.fftFile, error);
}

bool parseCheckSettings(const QStringList& arguments, CliArguments& parsed, QString& error)
{
    const QString command = QStringLiteral("check-settings");
    parsed.command = CliArguments::Command::CheckSettings;
    CommandLine line;
    // An empty list means check-settings takes no switches, only its one settings file.
    return ReadCommandLine(command, arguments, {}, line, error) &&
           takeInput(command, line, QStringLiteral("settings file (- for standard input)"), parsed,
                     error);
}

// A switch of a command that drives the unit (measure, record); `command` names it in errors.
bool applyMeasureSwitch(const QString& command, const GivenSwitch& given, CliArguments& parsed,
                        QString& error)
{
    const QString& name = given.name;
    const QString& value = given.value;
    // The value is joined back on as "--emulated-unit=SIGNAL" when one was given, because
    // ParseEmulatedUnitSwitch parses the switch in that combined form.
    if (name == QStringLiteral("--emulated-unit"))
        return ParseEmulatedUnitSwitch(given.hasValue ? name + QLatin1Char('=') + value : name,
                                       parsed.unit, error);
    if (name == QStringLiteral("--fast")) {
        parsed.fast = true;
    } else if (name == QStringLiteral("--settings")) {
        // The value is stored before the "-" check; on refusal the false return ends parsing, so
        // the stored value is never used.
        parsed.settingsFile = value;
        return refuseStandardStream(command, name, value, error);
    } else if (name == QStringLiteral("--out")) {
        parsed.dataFile = value;
        return refuseStandardStream(command, name, value, error);
    } else if (name == QStringLiteral("--rate")) {
        // The valid rate indices are 0 to kRateIndexCount - 1; the message and the help text give
        // 0..16.
        if (!parseInteger(value, 0, kRateIndexCount - 1, parsed.rateIndex))
            return refuse(error, QStringLiteral("--rate takes a rate index 0..16"));
    } else if (name == QStringLiteral("--channel")) {
        if (!parseInteger(value, 0, 1, parsed.channel))
            return refuse(error, QStringLiteral("--channel takes 0 or 1"));
    } else if (name == QStringLiteral("--count")) {
        std::optional<int32_t> count;
        if (!parseInteger(value, 0, kMaxDataCount, count) || !IsSelectableDataCount(*count))
            return refuse(error, QStringLiteral("--count takes 1024, 2048, 4096, ... 262144"));
        parsed.count = count;
    } else if (name == QStringLiteral("--filter")) {
        if (value != QStringLiteral("sinc3") && value != QStringLiteral("sinc5"))
            return refuse(error, QStringLiteral("--filter takes sinc3 or sinc5"));
        // After the check above, only "sinc3" sets the flag; "sinc5" clears it.
        parsed.sinc3 = value == QStringLiteral("sinc3");
    } else {
        // Names not handled above are the output switches (--fft, --metrics, --json) that measure
        // and record add to their own lists.
        applyOutputSwitch(given, parsed);
    }
    return true;
}

bool parseMeasure(const QStringList& arguments, CliArguments& parsed, QString& error)
{
    const QString command = QStringLiteral("measure");
    parsed.command = CliArguments::Command::Measure;
    CommandLine line;
    if (!ReadCommandLine(
            command, arguments,
            UnitSwitchesAnd(
                {{"--count", SwitchValue::Required}, kFftSwitch, kMetricsSwitch, kJsonSwitch}),
            line, error))
        return false;
    // measure takes no operands; only the first extra operand is named in the message.
    if (!line.operands.isEmpty())
        return refuse(error,
                      QStringLiteral("measure: unexpected argument ") + line.operands.first());
    for (const GivenSwitch& given : line.switches) {
        if (!applyMeasureSwitch(command, given, parsed, error))
            return false;
    }
    // Checked only after every switch has been applied, because --emulated-unit may come after
    // --fast on the line.
    if (parsed.fast && !parsed.unit.emulated)
        return refuse(error, QStringLiteral("--fast only applies to the emulated unit"));
    // "-" for --out was already refused while applying the switches, so only --fft can reach the
    // standard output case of checkStoredName here.
    return checkOutputSwitches(command, parsed, error) &&
           checkStoredName(QStringLiteral("--out"), parsed.dataFile, error) &&
           checkStoredName(QStringLiteral("--fft"), parsed.fftFile, error);
}

bool parseReport(const QStringList& arguments, CliArguments& parsed, QString& error)
{
    const QString command = QStringLiteral("report");
    parsed.command = CliArguments::Command::Report;
    CommandLine line;
    if (!ReadCommandLine(command, arguments,
                         {{"--pdf", SwitchValue::Required},
                          {"--ref", SwitchValue::Required},
                          {"--landscape", SwitchValue::None},
                          kFromSwitch,
                          kCountSwitch,
                          kFullScaleSwitch},
                         line, error))
        return false;
    for (const GivenSwitch& given : line.switches) {
        // The window switches are tried first. Apart from --pdf and --ref, the only other switch
        // in report's list is --landscape, so the last branch sets it.
        if (applyWindowSwitch(given, parsed, error)) {
            if (!error.isEmpty())
                return false;
        } else if (given.name == QStringLiteral("--pdf"))
            parsed.pdfFile = given.value;
        else if (given.name == QStringLiteral("--ref"))
            parsed.refFile = given.value;
        else
            parsed.landscape = true;
    }
    // A missing --pdf is reported before the operand check, so "report" with no arguments at all
    // gets this message.
    if (parsed.pdfFile.isEmpty())
        return refuse(error, QStringLiteral("report takes a data file and --pdf OUT.pdf"));
    return takeInput(command, line, QStringLiteral("data file (- for standard input)"), parsed,
                     error) &&
           checkWindowApplies(parsed, error) &&
           refuseStandardStream(command, QStringLiteral("--pdf"), parsed.pdfFile, error) &&
           refuseStandardStream(command, QStringLiteral("--ref"), parsed.refFile, error) &&
           checkWrittenName(QStringLiteral("--pdf"), parsed.pdfFile, error);
}

bool parseRecord(const QStringList& arguments, CliArguments& parsed, QString& error)
{
    const QString command = QStringLiteral("record");
    parsed.command = CliArguments::Command::Record;
    CommandLine line;
    if (!ReadCommandLine(command, arguments,
                         UnitSwitchesAnd({{"--duration", SwitchValue::Required},
                                          {"--samples", SwitchValue::Required},
                                          kJsonSwitch}),
                         line, error))
        return false;
    if (!line.operands.isEmpty())
        return refuse(error,
                      QStringLiteral("record: unexpected argument ") + line.operands.first());
    for (const GivenSwitch& given : line.switches) {
        // --duration and --samples are record's own switches; every other switch goes through the
        // shared unit switch handling.
        if (given.name == QStringLiteral("--duration")) {
            if (!parseNumber(given.value, 0.0, parsed.durationSeconds) ||
                *parsed.durationSeconds <= 0.0)
                return refuse(error, QStringLiteral("--duration takes seconds above 0"));
        } else if (given.name == QStringLiteral("--samples")) {
            bool ok = false;
            // The count is read as a 64-bit integer, so totals above the 32-bit range are
            // accepted; zero, negative numbers and text are refused.
            const qlonglong samples = given.value.toLongLong(&ok);
            if (!ok || samples <= 0)
                return refuse(error, QStringLiteral("--samples takes a count above 0"));
            parsed.sampleTotal = samples;
        } else if (!applyMeasureSwitch(command, given, parsed, error)) {
            return false;
        }
    }
    // Checked after the loop for the same reason as in measure: --emulated-unit may follow --fast.
    if (parsed.fast && !parsed.unit.emulated)
        return refuse(error, QStringLiteral("--fast only applies to the emulated unit"));
    // Both having a value, or neither having one, compare equal, so exactly one of the two is
    // required.
    if (parsed.durationSeconds.has_value() == parsed.sampleTotal.has_value())
        return refuse(error,
                      QStringLiteral("record takes one of --duration SECONDS and --samples N"));
    // --out is required and must name a .flac or .wav file; the stored name check is not used,
    // only the encoding and control character checks below.
    if (parsed.dataFile.isEmpty() || !IsSoundFileName(parsed.dataFile))
        return refuse(error, QStringLiteral("record takes --out FILE.flac or --out FILE.wav"));
    return checkWrittenName(QStringLiteral("--out"), parsed.dataFile, error);
}

bool parseSpectrum(const QStringList& arguments, CliArguments& parsed, QString& error)
{
    parsed.command = CliArguments::Command::Spectrum;
    // The spectrum command's parser fills its own arguments and the error message.
    return ParseSpectrumArguments(arguments, parsed.spectrum, error);
}

// The noise command reads its switches itself, through ReadCommandLine as well.
bool parseNoise(const QStringList& arguments, CliArguments& parsed, QString&)
{
    parsed.command = CliArguments::Command::Noise;
    // The arguments are passed on unchanged, and no check happens here; the noise command reads
    // them later.
    parsed.commandArguments = arguments;
    return true;
}

// The commands by name; each reads its own switches through ReadCommandLine.
struct CommandParser
{
    const char* name;
    // Every parser receives the arguments that follow the command name and reports a refusal by
    // returning false with error set.
    bool (*parse)(const QStringList& arguments, CliArguments& parsed, QString& error);
};

// ParseCliArguments looks for an exact match of the first argument against these names; the first
// match wins.
constexpr CommandParser kCommands[] = {
    {"analyse", parseAnalyse}, {"check-settings", parseCheckSettings},
    {"measure", parseMeasure}, {"report", parseReport},
    {"record", parseRecord},   {"spectrum", parseSpectrum},
    {"noise", parseNoise},
};

} // namespace

QString CliUsage()
{
    // The spectrum command's usage is inserted where the "%SPECTRUM%" marker stands in the help
    // text.
    return QString::fromUtf8(kUsage).replace(QStringLiteral("%SPECTRUM%"), SpectrumUsage());
}

bool ParseCliArguments(const QStringList& arguments, CliArguments& parsed, QString& error)
{
    // Resetting the result first means no field from an earlier parse survives into this one.
    parsed = CliArguments{};
    // The "--" that ends the switches is the first one found. Arguments after it are not searched
    // for help, so in "analyse -- -h" the "-h" is not a help request.
    const qsizetype switchesEnd = arguments.contains(QStringLiteral("--"))
                                      ? arguments.indexOf(QStringLiteral("--"))
                                      : arguments.size();
    const QStringList beforeEnd = arguments.mid(0, switchesEnd);
    // An empty argument list, or -h or --help anywhere before "--", gives help even after a
    // command; for example "analyse x.dta --help" prints the help.
    if (arguments.isEmpty() || beforeEnd.contains(QStringLiteral("--help")) ||
        beforeEnd.contains(QStringLiteral("-h"))) {
        parsed.command = CliArguments::Command::Help;
        return true;
    }
    // --version counts only when it is the sole argument; "--version analyse" falls through and is
    // refused as an unknown command.
    if (arguments == QStringList{QStringLiteral("--version")}) {
        parsed.command = CliArguments::Command::Version;
        return true;
    }
    // The first argument names the command; the remaining arguments go to that command's parser.
    const QString& command = arguments.first();
    for (const CommandParser& parser : kCommands) {
        if (command == QLatin1String(parser.name))
            return parser.parse(arguments.mid(1), parsed, error);
    }
    // An unknown command is named in the error, for example "unknown command: anlyse".
    error = QStringLiteral("unknown command: ") + command;
    return false;
}

QString CliUsageHint()
{
    // The hint names the help switch that ParseCliArguments recognises.
    return QStringLiteral("Try 'korvex-cli --help' for more information.\n");
}

} // namespace korvex
