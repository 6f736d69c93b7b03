// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ReportInput.h"

#include "core/FrequencyText.h"
#include "core/MeasureState.h"
#include "core/TextFunctions.h"
#include "unit_link/RateTables.h"

#include <algorithm>

namespace korvex {
namespace {

// Only 1 reads as yes; any other value reads as no.
QString yesOrNo(int32_t flag)
{
    return flag == 1 ? QStringLiteral("有り") : QStringLiteral("なし");
}

QString windowName(int32_t whichWindowFunc)
{
    // Only 1, 2 and 3 have names of their own. Any other value, 0 included, gets the rectangular
    // window's name.
    switch (whichWindowFunc) {
    case 1:
        return QStringLiteral("ハニング窓");
    case 2:
        return QStringLiteral("ハミング窓");
    case 3:
        return QStringLiteral("フラットトップ");
    default:
        return QStringLiteral("矩形波窓");
    }
}

} // namespace

ReportInput ReportInputOf(const TMeasureState& state, const TPeakReadout& peak)
{
    ReportInput input;
    input.dataCount = state.data.ad_dnum;
    input.rateText = RateName(state.data.spsSel, state.data.sinc3);
    // deltaF is widened to double and passed as both arguments, and "Hz" is appended to the
    // formatted text.
    const auto step = static_cast<double>(state.data.deltaF);
    input.resolutionText = FormatFrequency(step, step) + QStringLiteral("Hz");
    input.settings = state.settings;
    input.autoSave = state.autoSave;
    // The file line names the file that holds the data: after an FFT export the data file in
    // use is named after the export, a file the data is not in.
    if (state.dataSaved && !state.dataFileOfData.isEmpty())
        input.autoSave.DataFileName = state.dataFileOfData;
    input.peak = peak;
    input.withReference = state.refPresent;
    // Without a reference the file stays empty, and ReportReferenceLine then gives no line.
    if (state.refPresent)
        input.referenceFile = state.refFileOfData;
    return input;
}

std::array<QString, kReportLineCount> ReportTextLines(const ReportInput& input)
{
    const AnalysisSettings& settings = input.settings;
    // Only fAbsoGraph == 1 counts as absolute, which sets the labels of both the dB display line
    // and the dB peak line.
    const bool absolute = settings.fAbsoGraph == 1;
    // Fourteen lines, in this order. A larger kReportLineCount would leave its remaining entries
    // as empty strings.
    return {
        QStringLiteral("< Korvex >"),
        QStringLiteral("データ数：") + QString::number(input.dataCount),
        QStringLiteral("サンプリング：") + input.rateText,
        QStringLiteral("周波数分解能：") + input.resolutionText,
        absolute ? QStringLiteral("dB表示：絶対値表示[dBV]") : QStringLiteral("dB表示：相対値表示"),
        QStringLiteral("窓関数による減衰の補正計算：") + yesOrNo(settings.fWinFuncAdjust),
        QStringLiteral("窓関数：") + windowName(settings.whichWindowFunc),
        QStringLiteral("FFT計算 DCカット：") + yesOrNo(settings.fDCCut_FFT),
        QStringLiteral("信号波形 DCカット：") + yesOrNo(settings.fDCCut_SigGraph),
        QStringLiteral("ピーク値[") + input.peak.unit + QStringLiteral("]：") + input.peak.volt,
        (absolute ? QStringLiteral("ピーク値[dBV]：") : QStringLiteral("ピーク値[dB]：")) +
            input.peak.dB,
        QStringLiteral("ピーク値[Hz]：") + input.peak.hz,
        QStringLiteral("測定：") + input.autoSave.StartDateTime,
        QStringLiteral("ファイル名：") + input.autoSave.DataFileName,
    };
}

QString ReportReferenceLine(const ReportInput& input)
{
    // Without a reference the line is an empty QString.
    if (!input.withReference)
        return {};
    return QStringLiteral("参照データ：") + input.referenceFile;
}

WrappedText WrapReportLine(const QString& line,
                           const std::function<int32_t(const QString&)>& widthOf, int32_t maxWidth)
{
    WrappedText wrapped;
    // A line that fits is returned whole, with an indent of 0.
    if (widthOf(line) <= maxWidth) {
        wrapped.lines << line;
        return wrapped;
    }
    // When there is no full-width colon, indexOf gives -1, so labelEnd is 0, the label is empty
    // and the indent is 0.
    const qsizetype labelEnd = line.indexOf(QChar(0xFF1A)) + 1; // after the full-width "："
    const QString label = line.left(labelEnd);
    wrapped.indent = labelEnd > 0 ? widthOf(label) : 0;
    // Each piece a folder with its "/", the file name last.
    QStringList pieces;
    qsizetype from = labelEnd;
    // The rest is split after each '/'. For example, "/a/b/c.dat" gives "/", "a/", "b/" and
    // "c.dat".
    while (from < line.size()) {
        const qsizetype slash = line.indexOf(QLatin1Char('/'), from);
        const qsizetype end = slash < 0 ? line.size() : slash + 1;
        pieces << line.mid(from, end - from);
        from = end;
    }
    QString current = label;
    // The first line has the full width. Each later line gets maxWidth minus the label's width, at
    // least 1, so continuation lines can be drawn aligned after the label.
    int32_t room = maxWidth;
    const auto startLine = [&] {
        wrapped.lines << current;
        current.clear();
        room = std::max<int32_t>(1, maxWidth - wrapped.indent);
    };
    for (QString piece : pieces) {
        // A piece that does not fit on the current line starts a new line, but only if it would
        // fit on a fresh one; otherwise it is cut from the current line.
        if (!current.isEmpty() && widthOf(current + piece) > room &&
            widthOf(piece) <= maxWidth - wrapped.indent)
            startLine();
        // A name wider than a whole line is cut where it must be.
        while (widthOf(current + piece) > room && piece.size() > 1) {
            // At least one character is always taken, so the loop advances even when room is too
            // small for any piece.
            qsizetype fits = 1;
            while (fits < piece.size() && widthOf(current + piece.left(fits + 1)) <= room)
                ++fits;
            current += piece.left(fits);
            piece.remove(0, fits);
            startLine();
        }
        current += piece;
    }
    // The last partial line is kept.
    if (!current.isEmpty())
        wrapped.lines << current;
    return wrapped;
}

} // namespace korvex
