// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReferenceFormat.h"

#include "files/LineReader.h"
#include "files/SettingsSections.h"
#include "files/TextWriter.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace korvex::bench {
namespace {

// "%.15G" with "E-05" rewritten as "E-5" and "E+16" as "E16".
int floatText(char* out, size_t room, float value)
{
    // For 2^-17, "%.15G" prints "7.62939453125E-06", which becomes "7.62939453125E-6". For 2^54 it
    // prints "1.8014398509482E+16", which becomes "1.8014398509482E16".
    int length = std::snprintf(out, room, "%.15G", static_cast<double>(value));
    char* e = static_cast<char*>(std::memchr(out, 'E', static_cast<size_t>(length)));
    // Without an E the number is in fixed notation and is returned as printed.
    if (!e)
        return length;
    const bool negative = e[1] == '-';
    // atoi starts after the sign character and drops leading zeros: "05" becomes 5.
    const int exponent = std::atoi(e + 2);
    // The exponent is rewritten in place from the E onward. The result is the length before the E
    // plus the length of the new tail.
    return static_cast<int>(e - out) + std::snprintf(e, room - static_cast<size_t>(e - out),
                                                     "E%s%d", negative ? "-" : "", exponent);
}

} // namespace

QByteArray ReferenceDataFile(const QString& identity, const AdUnitSettings& unit,
                             const TMeasureData& data, const AnalysisSettings& settings,
                             const AutoSaveSettings& autoSave)
{
    TextWriter out;
    WriteSettingsHead(out, identity, unit, autoSave, settings);
    out.line("D:");
    out.line("ad_dnum:", data.ad_dnum);
    char line[64];
    const int stepLength = floatText(line, sizeof line, data.deltaF);
    out.line("deltaF:", std::string_view(line, static_cast<size_t>(stepLength)));
    for (int32_t i = 0; i < data.ad_dnum; ++i) {
        // Each sample line is the code, a comma with no space, then the voltage in floatText's
        // form.
        int length = std::snprintf(line, sizeof line, "%d,", data.codes[i]);
        length +=
            floatText(line + length, sizeof line - static_cast<size_t>(length), data.volts[i]);
        out.line(std::string_view(line, static_cast<size_t>(length)));
    }
    out.line("END:");
    return out.bytes();
}

QByteArray ReferenceFftFile(const QString& identity, const AdUnitSettings& unit,
                            const TMeasureData& data, const AnalysisSettings& settings,
                            const AutoSaveSettings& autoSave)
{
    TextWriter out;
    WriteSettingsHead(out, identity, unit, autoSave, settings);
    out.line("FFT:");
    // For 262144 samples there are 131071 lines. They run from k = 1 to ad_dnum/2 − 1, so bin 0
    // (DC) is not written.
    const int32_t lineCount = data.ad_dnum / 2 - 1;
    out.line("fftnum:", lineCount);
    char line[128];
    const int stepLength = floatText(line, sizeof line, data.deltaF);
    out.line("deltaF:", std::string_view(line, static_cast<size_t>(stepLength)));
    for (int32_t k = 1; k <= lineCount; ++k) {
        // The frequency is k·deltaF in double with three decimals, followed by ", ". With deltaF ≈
        // 0.1192, k = 1 gives "0.119Hz, ".
        int length = std::snprintf(line, sizeof line, "%.3fHz, ",
                                   static_cast<double>(k) * static_cast<double>(data.deltaF));
        length +=
            floatText(line + length, sizeof line - static_cast<size_t>(length), data.spectrum[k]);
        out.line(std::string_view(line, static_cast<size_t>(length)));
    }
    out.line("END:");
    return out.bytes();
}

bool ReferenceReadDataFile(const QString& path, const QString& identity, TMeasureData& data)
{
    // The head's settings are parsed into these locals and then dropped; only `data` is filled.
    AdUnitSettings unit;
    AutoSaveSettings autoSave;
    AnalysisSettings settings;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    LineReader in(file);
    std::string_view line;
    // The head must carry this identity, and the next line must be exactly "D:".
    if (!ReadSettingsHead(in, identity, unit, autoSave, settings) || !in.ReadSettingLine(line) ||
        line != "D:")
        return false;
    // The lines lie inside the reader's buffer, each followed by its CR LF: strtol and strtod
    // stop at the comma and the CR.
    if (!in.ReadSettingLine(line) || line.substr(0, 8) != "ad_dnum:")
        return false;
    data.ad_dnum = static_cast<int32_t>(std::strtol(line.data() + 8, nullptr, 10));
    if (!in.ReadSettingLine(line) || line.substr(0, 7) != "deltaF:")
        return false;
    data.deltaF = static_cast<float>(std::strtod(line.data() + 7, nullptr));
    // Each line needs an integer followed directly by a comma, then a number. The first line that
    // fails returns false, leaving the samples before it already written. Reading stops after
    // ad_dnum lines.
    for (int32_t i = 0; i < data.ad_dnum; ++i) {
        if (!in.ReadSettingLine(line))
            return false;
        char* end = nullptr;
        data.codes[i] = static_cast<int32_t>(std::strtol(line.data(), &end, 10));
        if (end == line.data() || *end != ',')
            return false;
        const char* volts = end + 1;
        data.volts[i] = static_cast<float>(std::strtod(volts, &end));
        if (end == volts)
            return false;
    }
    return true;
}

} // namespace korvex::bench
