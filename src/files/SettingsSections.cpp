// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SettingsSections.h"

#include "files/Cp932.h"
#include "files/LineReader.h"
#include "files/NumberText.h"
#include "files/TextWriter.h"

#include <algorithm>
#include <string_view>

namespace korvex {
namespace {

// findSection gives up after this many lines that are not comments; every line it passes before
// the section's name is skipped unchecked, and each piece of an overlong line counts as one line.
constexpr int kSectionSearchLines = 20;
// readSection takes at most this many lines between a section's name and its end line, unknown
// keys included, before Overlong decides the outcome.
constexpr int kSectionMaxLines = 100;

// With Accept, a section that reaches its line limit returns true with no problem recorded, and
// reading resumes at the next line. The following section's name must then appear within
// kSectionSearchLines lines.
enum class Overlong
{
    Accept, // a section that runs past its line limit without its end line still counts
    Reject,
};

// Any nonzero byte is written as "1", so a stored 2 reads back as 1.
std::string_view flagText(uint8_t flag)
{
    return flag != 0 ? "1" : "0";
}

// Wraps a section or end-line name in double quotes for a refusal message. The bytes are taken as
// Latin-1, which suits the ASCII names passed here.
QString quoted(std::string_view text)
{
    return QLatin1Char('"') +
           QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())) + QLatin1Char('"');
}

// ReadSettingLine has already dropped CR and LF, so the line must equal the name exactly. "G: "
// with a trailing blank never matches and is skipped like any other line.
bool findSection(LineReader& in, std::string_view name)
{
    std::string_view line;
    for (int i = 0; i < kSectionSearchLines; ++i) {
        if (!in.ReadSettingLine(line))
            return in.refuse(QStringLiteral("the file ends here, before ") + quoted(name));
        // An exact match consumes the name line, so readSection's loop starts at the first key.
        if (line == name)
            return true;
    }
    return in.refuse(quoted(name) +
                     QStringLiteral(" is expected within %1 lines").arg(kSectionSearchLines));
}

// Reads one section; handleKey answers false (with the reason recorded) for a value that
// fails its check.
template <typename KeyHandler>
bool readSection(LineReader& in, std::string_view name, std::string_view endLine, Overlong overlong,
                 KeyHandler handleKey)
{
    if (!findSection(in, name))
        return false;
    std::string_view line;
    // The loop runs once per line, and the end line ends it early. A file with 100 key lines and
    // no "GEND:" is refused, but the same file without "AEND:" is accepted.
    for (int i = 0; i < kSectionMaxLines; ++i) {
        if (!in.ReadSettingLine(line))
            return in.refuse(QStringLiteral("the file ends here, before ") + quoted(endLine));
        if (line == endLine)
            return true;
        // A line without a colon gets an empty key, which matches no handler, so it falls through
        // to the handler's final return true and is ignored.
        const KeyValue kv = SplitAtColon(line);
        if (!handleKey(kv.key, kv.value))
            return false;
    }
    // The refuse call in this expression is reached only when overlong is Reject.
    return overlong == Overlong::Accept ||
           in.refuse(quoted(endLine) +
                     QStringLiteral(" is expected within %1 lines").arg(kSectionMaxLines));
}

// The bounds are inclusive. On failure the field keeps its earlier value. For example, "4" for
// whichWindowFunc (0..3) is refused, while "+03" parses to 3 and is accepted.
bool readIntegerIn(LineReader& in, std::string_view key, std::string_view value, int32_t low,
                   int32_t high, int32_t& field)
{
    int32_t number = 0;
    if (!ParseInteger(value, number) || number < low || number > high)
        return in.refuseValue(key, value,
                              QStringLiteral("an integer %1..%2 is expected").arg(low).arg(high));
    field = number;
    return true;
}

bool readAnyInteger(LineReader& in, std::string_view key, std::string_view value, int32_t& field)
{
    if (!ParseInteger(value, field))
        return in.refuseValue(key, value, QStringLiteral("an integer is expected"));
    return true;
}

// Only the exact texts "0" and "1" pass, so "01", "1.0" and " 1" are all refused.
bool readFlag(LineReader& in, std::string_view key, std::string_view value, uint8_t& field)
{
    if (value != "0" && value != "1")
        return in.refuseValue(key, value, QStringLiteral("0 or 1 is expected"));
    field = value == "1" ? 1 : 0;
    return true;
}

// A key that appears twice keeps its last value, and a key that is missing leaves its field as the
// caller set it.
bool readDisplayKeys(LineReader& in, AnalysisSettings& s)
{
    // Beyond the ranges the file format itself defines, a data count must be one of the
    // nine selectable counts (acquisition and FFT need a power of two) and the dB positions
    // must lie on the 21-position scale the dB labels are indexed by.
    return readSection(
        in, "G:", "GEND:", Overlong::Reject, [&](std::string_view key, std::string_view value) {
            if (key == "fWaveGraph:")
                return readFlag(in, key, value, s.fWaveGraph);
            if (key == "fSig_Volt:")
                return readFlag(in, key, value, s.fSig_Volt);
            if (key == "fWinFuncAdjust:")
                return readFlag(in, key, value, s.fWinFuncAdjust);
            if (key == "fDCCut_FFT:")
                return readFlag(in, key, value, s.fDCCut_FFT);
            if (key == "fDCCut_SigGraph:")
                return readFlag(in, key, value, s.fDCCut_SigGraph);
            if (key == "fLogGraph:")
                return readFlag(in, key, value, s.fLogGraph);
            if (key == "fAbsoGraph:")
                return readFlag(in, key, value, s.fAbsoGraph);
            if (key == "index_FreqS:")
                return readIntegerIn(in, key, value, 0, kFrequencyPositions - 1, s.index_FreqS);
            if (key == "index_FreqE:")
                return readIntegerIn(in, key, value, 0, kFrequencyPositions - 1, s.index_FreqE);
            if (key == "index_dB_max:")
                return readIntegerIn(in, key, value, 0, kDbPositions - 1, s.index_dB_max);
            if (key == "index_dB_min:")
                return readIntegerIn(in, key, value, 0, kDbPositions - 1, s.index_dB_min);
            if (key == "whichWindowFunc:")
                return readIntegerIn(in, key, value, 0, 3, s.whichWindowFunc);
            if (key == "PenColorGraph:")
                return readAnyInteger(in, key, value, s.PenColorGraph);
            if (key == "PenColorMainAxis:")
                return readAnyInteger(in, key, value, s.PenColorMainAxis);
            if (key == "PenColorSubAxis:")
                return readAnyInteger(in, key, value, s.PenColorSubAxis);
            if (key == "PenColorRefGraph:")
                return readAnyInteger(in, key, value, s.PenColorRefGraph);
            if (key == "DataCountSel:")
                return readIntegerIn(in, key, value, 0, kDataCountItems - 1, s.DataCountSel);
            if (key == "DataCountMax:") {
                int32_t count = 0;
                // The value must parse and also be one of the selectable counts. The refusal
                // wording comes from SelectableCountsRule, so the message always names the same
                // set this check uses.
                if (!ParseInteger(value, count) || !IsSelectableDataCount(count))
                    return in.refuseValue(key, value, SelectableCountsRule());
                s.DataCountMax = count;
                return true;
            }
            return true;
        });
}

} // namespace

// The keys are written in the order ReadUnitSection accepts, although the reader does not require
// any order.
void WriteUnitSection(TextWriter& out, const AdUnitSettings& unit)
{
    out.line("A:");
    out.line("spsSel:", unit.spsSel);
    // Written as "1" or "0". The reader parses this value as a decimal, so "1.0" written by hand
    // also reads as true.
    out.line("sinc3:", unit.sinc3 ? std::string_view("1") : std::string_view("0"));
    out.line("ch_sel:", unit.ch_sel);
    out.line("AEND:");
}

// A name is refused if it contains C0 controls, DEL, or C1 controls (0x80..0x9F). It must also
// encode in CP932, so the DataFileName line can hold it without breaking the line.
bool IsWritableName(const QString& name)
{
    const bool hasControl = std::any_of(name.cbegin(), name.cend(), [](QChar c) {
        return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0);
    });
    return !hasControl && IsCp932Encodable(name);
}

bool IsStorableDataFileName(const QString& name)
{
    // This is 13 bytes for the key plus 2 for CR LF. An encoded name of up to 240 bytes keeps the
    // whole line within one kMaxPiece piece, so it is never read back in parts.
    constexpr int kKeyAndLineEnd = sizeof("DataFileName:") - 1 + 2;
    return IsWritableName(name) &&
           EncodeCp932(name).size() + kKeyAndLineEnd <= LineReader::kMaxPiece;
}

void WriteAutoSaveSection(TextWriter& out, const AutoSaveSettings& autoSave)
{
    out.line("F:");
    out.line("fSaveDataFile:", flagText(autoSave.fSaveDataFile));
    // Each text is passed with the bytes ReadAutoSaveSection kept for it, through keptLine.
    out.keptLine("DataFileName:", autoSave.DataFileName, autoSave.DataFileNameBytes);
    out.keptLine("StartDateTime:", autoSave.StartDateTime, autoSave.StartDateTimeBytes);
    out.line("FEND:");
}

void WriteDisplaySection(TextWriter& out, const AnalysisSettings& s)
{
    out.line("G:");
    out.line("fWaveGraph:", flagText(s.fWaveGraph));
    out.line("fSig_Volt:", flagText(s.fSig_Volt));
    out.line("fWinFuncAdjust:", flagText(s.fWinFuncAdjust));
    out.line("fDCCut_FFT:", flagText(s.fDCCut_FFT));
    out.line("fDCCut_SigGraph:", flagText(s.fDCCut_SigGraph));
    out.line("fLogGraph:", flagText(s.fLogGraph));
    out.line("fAbsoGraph:", flagText(s.fAbsoGraph));
    out.line("index_FreqS:", s.index_FreqS);
    out.line("index_FreqE:", s.index_FreqE);
    out.line("index_dB_max:", s.index_dB_max);
    out.line("index_dB_min:", s.index_dB_min);
    out.line("whichWindowFunc:", s.whichWindowFunc);
    out.line("PenColorGraph:", s.PenColorGraph);
    out.line("PenColorMainAxis:", s.PenColorMainAxis);
    out.line("PenColorSubAxis:", s.PenColorSubAxis);
    out.line("PenColorRefGraph:", s.PenColorRefGraph);
    out.line("DataCountSel:", s.DataCountSel);
    out.line("DataCountMax:", s.DataCountMax);
    out.line("GEND:");
}

bool ReadUnitSection(LineReader& in, AdUnitSettings& unit)
{
    return readSection(
        in, "A:", "AEND:", Overlong::Accept, [&](std::string_view key, std::string_view value) {
            if (key == "spsSel:")
                return readIntegerIn(in, key, value, 0, kRateIndexCount - 1, unit.spsSel);
            if (key == "sinc3:") {
                // Any decimal number is accepted here. Only the exact value 1 sets the flag: "1e0"
                // and "1.0" give true, while "0.5" and "2" give false.
                double number = 0.0;
                if (!ParseDecimal(value, number))
                    return in.refuseValue(key, value,
                                          QStringLiteral("a decimal number is expected"));
                unit.sinc3 = number == 1.0;
                return true;
            }
            if (key == "ch_sel:")
                return readIntegerIn(in, key, value, 0, 1, unit.ch_sel);
            return true;
        });
}

bool ReadAutoSaveSection(LineReader& in, AutoSaveSettings& autoSave)
{
    return readSection(in, "F:", "FEND:", Overlong::Accept,
                       [&](std::string_view key, std::string_view value) {
                           // DataFileName and StartDateTime are not checked. Each value is
                           // everything after the first colon, so a colon inside a file name stays
                           // part of the value.
                           if (key == "fSaveDataFile:")
                               return readFlag(in, key, value, autoSave.fSaveDataFile);
                           // Both texts are written to later files: they keep their bytes.
                           if (key == "DataFileName:")
                               autoSave.DataFileName =
                                   DecodeKeepingBytes(value, autoSave.DataFileNameBytes);
                           else if (key == "StartDateTime:")
                               autoSave.StartDateTime =
                                   DecodeKeepingBytes(value, autoSave.StartDateTimeBytes);
                           return true;
                       });
}

bool ReadDisplaySection(LineReader& in, AnalysisSettings& s)
{
    // Each key is checked against its own range as it comes; how the keys fit together (a
    // range's start below its end, whatever order the lines come in) is checked once the
    // section is complete, by the same rule the dialog and every other reader use.
    if (!readDisplayKeys(in, s))
        return false;
    // An empty string means the settings fit together. Otherwise the problem is recorded at the
    // last line read, which is the "GEND:" line.
    const QString problem = SettingsRecordProblem(s);
    return problem.isEmpty() || in.refuse(problem);
}

void WriteSettingsHead(TextWriter& out, const QString& identity, const AdUnitSettings& unit,
                       const AutoSaveSettings& autoSave, const AnalysisSettings& settings)
{
    // The empty key makes the identity the whole first line, as ReadSettingsHead expects.
    out.encodedLine("", identity);
    WriteUnitSection(out, unit);
    WriteAutoSaveSection(out, autoSave);
    WriteDisplaySection(out, settings);
}

bool ReadSettingsHead(LineReader& in, const QString& identity, AdUnitSettings& unit,
                      AutoSaveSettings& autoSave, AnalysisSettings& settings)
{
    // The comparison is on CP932 bytes, so the identity must match byte for byte after encoding. A
    // leading comment line is skipped before this check.
    const QByteArray expected = EncodeCp932(identity);
    std::string_view line;
    if (!in.ReadSettingLine(line))
        return in.refuse(QStringLiteral("the file is empty"));
    if (line != ByteView(expected))
        return in.refuseLine(line, QStringLiteral("the first line must be \"%1\"").arg(identity));
    // The sections must come in the order A, F, G. Each section's name is searched for only after
    // the previous end line, so a G section placed before A is never found. The && stops at the
    // first refused section.
    return ReadUnitSection(in, unit) && ReadAutoSaveSection(in, autoSave) &&
           ReadDisplaySection(in, settings);
}

} // namespace korvex
