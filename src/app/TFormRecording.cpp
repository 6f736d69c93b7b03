// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TFormRecording.h"

#include "files/Cp932.h"
#include "messages/Prompt.h"
#include "recording/ExactRate.h"
#include "recording/InputFiles.h"
#include "recording/RecordingMetadata.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>

#include <algorithm>
#include <cmath>

namespace korvex {
namespace {

const QString kStartCaption = QStringLiteral("記録開始");
const QString kStopCaption = QStringLiteral("記録停止");
const QString kRecordingFilter = QStringLiteral("記録ファイル (*.flac *.wav)|*.flac");
// Polls come this often at first, then as the engine asks.
constexpr int kPollIntervalMs = 20;
// The labels are refreshed at most this often while polling; the end of a recording always
// refreshes them once more.
constexpr qint64 kProgressIntervalMs = 250;

// Decimal megabytes with one decimal place: 2 500 000 bytes shows as "2.5 MB".
QString megabytes(qint64 bytes)
{
    return QStringLiteral("%1 MB").arg(static_cast<double>(bytes) / 1e6, 0, 'f', 1);
}

// Hours do not wrap at a day: 3 723 456 ms is 3723 s, shown as "1:02:03", and 90 000 s as
// "25:00:00".
QString duration(qint64 ms)
{
    const qint64 seconds = ms / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Each call appends a row below the rows already in the grid. The value starts as "－", spans
// columns 1 and 2, and is at least as wide as a full date and time, so the window does not widen
// as the values change.
QLabel* addRow(QGridLayout* grid, QWidget* parent, const QString& name)
{
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(name, parent), row, 0);
    auto* value = new QLabel(QStringLiteral("－"), parent);
    value->setMinimumWidth(
        value->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00 00:00:00")));
    grid->addWidget(value, row, 1, 1, 2);
    return value;
}

} // namespace

TFormRecording::TFormRecording(TADC& unit, QWidget* parent)
    : QWidget(parent, Qt::Window), m_engine(unit)
{
    setWindowTitle(QStringLiteral("連続記録"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("ファイル"), this), 0, 0);
    EditFile = new QLineEdit(this);
    EditFile->setMinimumWidth(260);
    grid->addWidget(EditFile, 0, 1);
    BrowseBtn = new QPushButton(QStringLiteral("参照..."), this);
    grid->addWidget(BrowseBtn, 0, 2);

    RadioDuration = new QRadioButton(QStringLiteral("記録時間 (秒)"), this);
    SpinDuration = new QDoubleSpinBox(this);
    // Whole seconds from 1 to 10 000 000, one hour by default; the spin box is enabled only while
    // its radio button is checked.
    SpinDuration->setRange(1.0, 1.0e7);
    SpinDuration->setDecimals(0);
    SpinDuration->setValue(3600.0);
    RadioUntilStopped = new QRadioButton(QStringLiteral("停止するまで"), this);
    RadioDuration->setChecked(true);
    grid->addWidget(RadioDuration, 1, 0);
    grid->addWidget(SpinDuration, 1, 1);
    grid->addWidget(RadioUntilStopped, 2, 0, 1, 2);
    StartBtn = new QPushButton(kStartCaption, this);
    grid->addWidget(StartBtn, 2, 2);

    LabelSamples = addRow(grid, this, QStringLiteral("サンプル数"));
    LabelElapsed = addRow(grid, this, QStringLiteral("経過時間"));
    LabelExpectedEnd = addRow(grid, this, QStringLiteral("終了予定"));
    LabelFileSize = addRow(grid, this, QStringLiteral("ファイルサイズ"));
    LabelFreeSpace = addRow(grid, this, QStringLiteral("ディスク空き容量"));
    LabelRuns = addRow(grid, this, QStringLiteral("ラン数"));
    LabelClipped = addRow(grid, this, QStringLiteral("入力オーバー"));
    LabelStatus = new QLabel(this);
    LabelStatus->setWordWrap(true);
    grid->addWidget(LabelStatus, grid->rowCount(), 0, 1, 3);

    auto* loadRow = new QHBoxLayout;
    loadRow->addWidget(new QLabel(QStringLiteral("読み込み開始位置 (秒)"), this));
    SpinLoadFrom = new QDoubleSpinBox(this);
    SpinLoadFrom->setRange(0.0, 1.0e9);
    SpinLoadFrom->setDecimals(3);
    loadRow->addWidget(SpinLoadFrom);
    LoadBtn = new QPushButton(QStringLiteral("データとして読み込む"), this);
    loadRow->addWidget(LoadBtn);
    grid->addLayout(loadRow, grid->rowCount(), 0, 1, 3);

    connect(StartBtn, &QPushButton::clicked, this, &TFormRecording::StartBtnClick);
    connect(BrowseBtn, &QPushButton::clicked, this, &TFormRecording::BrowseBtnClick);
    connect(LoadBtn, &QPushButton::clicked, this, &TFormRecording::LoadBtnClick);
    connect(RadioDuration, &QRadioButton::toggled, SpinDuration, &QWidget::setEnabled);
    // The first poll comes after this interval; poll() then sets each following interval.
    m_pollTimer.setInterval(kPollIntervalMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &TFormRecording::poll);
}

void TFormRecording::BrowseBtnClick()
{
    // An empty path from a cancelled dialog leaves the edit as it was.
    const QString path = activePrompt().saveFileName(kRecordingFilter, EditFile->text());
    if (!path.isEmpty())
        EditFile->setText(path);
}

void TFormRecording::StartBtnClick()
{
    if (m_engine.recording())
        StopRecording();
    else
        start();
}

// The checks run in order and each refusal shows an error and returns false. Declining to
// overwrite returns false without a message.
bool TFormRecording::start()
{
    QString path = EditFile->text().trimmed();
    const auto refuse = [](const QString& text) {
        activePrompt().message(ProgramCaption(), text, PromptIcon::Error);
        return false;
    };
    if (path.isEmpty())
        return refuse(QStringLiteral("記録ファイルを指定してください"));
    // A name without a sound-file extension gets ".flac" appended. This happens before the
    // encoding and existence checks, so they test the name that will be written.
    if (!IsSoundFileName(path))
        path += QStringLiteral(".flac");
    // Korvex keeps the names it writes in code page 932, as its settings file records them.
    if (!IsCp932Encodable(path))
        return refuse(
            QStringLiteral("ファイル名にシフトJISで表せない文字があります: %1").arg(path));
    // Without an unitFree callback this check is skipped.
    if (unitFree && !unitFree())
        return refuse(QStringLiteral("計測中は記録を開始できません"));
    if (QFileInfo::exists(path) &&
        !activePrompt().askYesNo(
            ProgramCaption(), QStringLiteral("%1 は既に存在します。\n上書きしますか?").arg(path)))
        return false;
    // The edit shows the completed name, so a later load uses the same file.
    EditFile->setText(path);

    RecordingRequest request;
    request.path = path;
    request.unit = unitSettings ? unitSettings() : AdUnitSettings{};
    if (RadioDuration->isChecked()) {
        // The sample limit is the duration times the exact rate, rounded and at least 1: 3600 s at
        // 1000 Hz gives 3 600 000 samples. It is set only when a duration is chosen.
        const double rate = ExactSampleRate(request.unit.spsSel, request.unit.sinc3);
        request.sampleLimit = std::max<int64_t>(1, std::llround(SpinDuration->value() * rate));
    }
    // The owner is told before the engine starts, so it has locked its commands by then; a failed
    // start tells it again with false before the error is shown.
    if (busyChanged)
        busyChanged(true);
    QString error;
    if (!m_engine.Start(request, error)) {
        if (busyChanged)
            busyChanged(false);
        return refuse(error);
    }
    StartBtn->setText(kStopCaption);
    for (QWidget* control :
         {static_cast<QWidget*>(EditFile), static_cast<QWidget*>(BrowseBtn),
          static_cast<QWidget*>(RadioDuration), static_cast<QWidget*>(SpinDuration),
          static_cast<QWidget*>(RadioUntilStopped), static_cast<QWidget*>(LoadBtn)})
        control->setEnabled(false);
    LabelStatus->setText(QStringLiteral("記録中"));
    LabelClipped->setStyleSheet(QString());
    LabelClipped->setText(QStringLiteral("なし"));
    // Invalidating the timer makes the first poll show the progress at once.
    m_progressShown.invalidate();
    m_pollTimer.start();
    return true;
}

// The recording ends here either when the poll reports Ended or when the engine has stopped
// recording. A Waiting result waits the engine's interval; any other result polls again at once.
void TFormRecording::poll()
{
    const RecordingEngine::PollResult result = m_engine.Poll();
    if (result == RecordingEngine::PollResult::Ended || !m_engine.recording()) {
        ended();
        return;
    }
    m_pollTimer.setInterval(
        result == RecordingEngine::PollResult::Waiting ? m_engine.pollIntervalMs() : 0);
    if (!m_progressShown.isValid() || m_progressShown.elapsed() >= kProgressIntervalMs)
        showProgress();
}

void TFormRecording::showProgress()
{
    m_progressShown.start();
    const RecordingProgress& p = m_engine.progress();
    const RecordingRequest& request = m_engine.request();
    LabelSamples->setText(QString::number(p.samples));
    LabelElapsed->setText(duration(p.elapsedMs));
    // The expected end is shown only with a sample limit and once samples have arrived. For
    // example, a limit of 3 600 000 with 1 200 000 samples at 1000 Hz leaves 2400 s, so the end is
    // now plus 40 minutes.
    if (request.sampleLimit > 0 && p.samples > 0) {
        const double left =
            static_cast<double>(request.sampleLimit - p.samples) / m_engine.format().sampleRateHz;
        LabelExpectedEnd->setText(QDateTime::currentDateTime()
                                      .addMSecs(static_cast<qint64>(left * 1000.0))
                                      .toString(QStringLiteral("yyyy/MM/dd H:mm:ss")));
    } else {
        LabelExpectedEnd->setText(QStringLiteral("停止するまで"));
    }
    // The file size is read from the disk, and the free space is that of the file's folder.
    LabelFileSize->setText(megabytes(QFileInfo(request.path).size()));
    LabelFreeSpace->setText(
        megabytes(QStorageInfo(QFileInfo(request.path).absolutePath()).bytesAvailable()));
    LabelRuns->setText(QString::number(p.runs));
    // The label is changed only once clipping occurs; start() resets it to なし with no colour.
    if (p.clippedRecords > 0) {
        // Shown in red, as a measurement shows a clipped input.
        LabelClipped->setStyleSheet(QStringLiteral("color: red"));
        LabelClipped->setText(QStringLiteral("%1 サンプル (最初: %2 サンプル目)")
                                  .arg(p.clippedRecords)
                                  .arg(p.firstClipped.front()));
    }
}

// The controls come back except the duration box, which follows its radio button as it does while
// idle.
void TFormRecording::ended()
{
    m_pollTimer.stop();
    showProgress();
    StartBtn->setText(kStartCaption);
    for (QWidget* control :
         {static_cast<QWidget*>(EditFile), static_cast<QWidget*>(BrowseBtn),
          static_cast<QWidget*>(RadioDuration), static_cast<QWidget*>(RadioUntilStopped),
          static_cast<QWidget*>(LoadBtn)})
        control->setEnabled(true);
    SpinDuration->setEnabled(RadioDuration->isChecked());
    const RecordingEnd end = m_engine.end();
    const QString written = QStringLiteral("%1 サンプルを %2 に記録しました")
                                .arg(m_engine.progress().samplesWritten)
                                .arg(m_engine.request().path);
    // A completed recording shows only the written count; any other end puts the engine's message
    // above it.
    LabelStatus->setText(end == RecordingEnd::Completed
                             ? written
                             : m_engine.endMessage() + QLatin1Char('\n') + written);
    if (busyChanged)
        busyChanged(false);
    // An error dialog is shown only for ends other than Completed and Stopped.
    if (end != RecordingEnd::Completed && end != RecordingEnd::Stopped)
        activePrompt().message(ProgramCaption(), m_engine.endMessage(), PromptIcon::Error);
}

// This does nothing when no recording runs. Because the stopped timer polls no more, it calls
// ended() itself.
void TFormRecording::StopRecording()
{
    if (!m_engine.recording())
        return;
    m_engine.Stop();
    ended();
}

void TFormRecording::LoadBtnClick()
{
    // Loading works only while no recording runs, so the file is not read as it is written.
    if (loadWindow && !m_engine.recording())
        loadWindow(EditFile->text().trimmed(), SpinLoadFrom->value());
}

// Answering No keeps the window open and the recording running. Yes stops the recording first, so
// its file is finished before the window closes.
void TFormRecording::closeEvent(QCloseEvent* event)
{
    if (m_engine.recording()) {
        if (!activePrompt().askYesNo(ProgramCaption(), QStringLiteral("記録を停止しますか?"))) {
            event->ignore();
            return;
        }
        StopRecording();
    }
    event->accept();
}

} // namespace korvex
