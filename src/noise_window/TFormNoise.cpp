// SPDX-License-Identifier: GPL-3.0-or-later
#include "noise_window/TFormNoise.h"

#include "files/FileStore.h"
#include "messages/Prompt.h"
#include "noise/DensityFigures.h"
#include "noise/NoiseReport.h"
#include "noise_window/NoisePlots.h"
#include "noise_window/PlotExport.h"
#include "recording/CodeArraySource.h"
#include "recording/InputFiles.h"

#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <qcustomplot.h>

namespace korvex {

// Hands a running recording's blocks to the window's analysis and asks for a redraw.
class TFormNoise::LiveFeed : public SampleConsumer
{
public:
    // The feed keeps a reference to its window; the window owns the feed through m_live, so the
    // window is always alive while the feed is used.
    explicit LiveFeed(TFormNoise& window) : m_window(window) {}

    // Starting a recording stops following the present data, so a later ShowDataSet only stores
    // its arguments and cannot replace the live analysis. The sample count is 0 because the
    // recording's length is not known yet. The refresh shows empty plots at once.
    void begin(const SampleStreamFormat& format) override
    {
        m_window.m_followsPresent = false;
        m_window.m_analysis =
            std::make_unique<NoiseAnalysis>(m_window.settingsFromEdits(format.sampleRateHz, 0));
        m_window.m_analysis->begin(format);
        m_window.SourceLabel->setText(QStringLiteral("記録中のデータ"));
        m_window.refresh();
    }
    // Blocks that arrive before begin, with no analysis, are dropped. The single-shot timer groups
    // redraws: the first block after a redraw starts it, and later blocks find it running, so
    // there is at most one refresh per 500 ms.
    void consume(const SampleBlock& block) override
    {
        if (!m_window.m_analysis)
            return;
        m_window.m_analysis->consume(block);
        if (!m_window.m_refreshTimer->isActive())
            m_window.m_refreshTimer->start();
    }
    // The last redraw happens here at once rather than waiting for the timer, so the final figures
    // show as soon as the recording ends.
    void end() override
    {
        if (!m_window.m_analysis)
            return;
        m_window.m_analysis->end();
        m_window.SourceLabel->setText(QStringLiteral("記録したデータ"));
        m_window.refresh();
    }

private:
    TFormNoise& m_window;
};

namespace {

// Redraws of a running recording at most this often.
constexpr int kLiveRefreshMs = 500;

// Each filter joins a label and a pattern with '|', the form these filters take when they are
// handed to activePrompt's file dialogs.
const QString kCsvFilter = QStringLiteral("CSV ファイル (*.csv)|*.csv");
const QString kPngFilter = QStringLiteral("PNG 画像 (*.png)|*.png");
const QString kPdfFilter = QStringLiteral("PDF ファイル (*.pdf)|*.pdf");

// The range is set before the value, so a starting value such as 86400 is not clamped to the spin
// box's default range.
QDoubleSpinBox* MakeNumberEdit(QWidget* parent, double low, double high, double value,
                               const QString& suffix)
{
    auto* edit = new QDoubleSpinBox(parent);
    edit->setDecimals(3);
    edit->setRange(low, high);
    edit->setValue(value);
    edit->setSuffix(suffix);
    return edit;
}

// Each value is put in double quotes so that a comma inside it stays in one field; the label is
// written as it is.
QByteArray FiguresCsv(const NoiseFigures& figures)
{
    QByteArray csv("figure,value\n");
    for (const NoiseRow& row : NoiseRows(figures))
        csv += (row.label + QLatin1Char(',') + QLatin1Char('"') + row.value + QLatin1Char('"') +
                QLatin1Char('\n'))
                   .toUtf8();
    return csv;
}

// A failed write only raises a message; the caller gets no result and nothing is retried.
void WriteExport(const QString& path, const QByteArray& bytes)
{
    if (!WriteFileAtomically(path, bytes))
        activePrompt().message(ProgramCaption(),
                               QStringLiteral("%1 に書き込めませんでした。").arg(path),
                               PromptIcon::Error);
}

} // namespace

// The live feed is made before the body runs, and the timer after buildLayout. The closing
// refresh, with no analysis yet, draws empty plots and sets the export buttons.
TFormNoise::TFormNoise(QWidget* parent)
    : QWidget(parent, Qt::Window), m_live(std::make_unique<LiveFeed>(*this))
{
    setWindowTitle(QStringLiteral("ノイズ解析"));
    buildLayout();
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setSingleShot(true);
    m_refreshTimer->setInterval(kLiveRefreshMs);
    connect(m_refreshTimer, &QTimer::timeout, this, [this] { refresh(); });
    resize(760, 560);
    refresh();
}

TFormNoise::~TFormNoise() = default;

void TFormNoise::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    auto* sourceRow = new QHBoxLayout;
    SourceLabel = new QLabel(QStringLiteral("データなし"), this);
    PresentDataBtn = new QPushButton(QStringLiteral("現在のデータ"), this);
    OpenFileBtn = new QPushButton(QStringLiteral("ファイルを開く..."), this);
    sourceRow->addWidget(SourceLabel, 1);
    sourceRow->addWidget(PresentDataBtn);
    sourceRow->addWidget(OpenFileBtn);
    layout->addLayout(sourceRow);

    auto* settingsRow = new QHBoxLayout;
    // The band starts at 0.1 to 10 Hz; it only takes effect while the upper edge is above the
    // lower one (see settingsFromEdits).
    BandFromEdit = MakeNumberEdit(this, 0.0, 1e6, 0.1, QStringLiteral(" Hz"));
    BandToEdit = MakeNumberEdit(this, 0.0, 1e6, 10.0, QStringLiteral(" Hz"));
    TrendSecondsEdit = MakeNumberEdit(this, 0.001, 86400.0, 1.0, QStringLiteral(" s"));
    RecomputeBtn = new QPushButton(QStringLiteral("再計算"), this);
    settingsRow->addWidget(new QLabel(QStringLiteral("帯域"), this));
    settingsRow->addWidget(BandFromEdit);
    settingsRow->addWidget(new QLabel(QStringLiteral("-"), this));
    settingsRow->addWidget(BandToEdit);
    settingsRow->addSpacing(16);
    settingsRow->addWidget(new QLabel(QStringLiteral("トレンド区間"), this));
    settingsRow->addWidget(TrendSecondsEdit);
    settingsRow->addStretch(1);
    settingsRow->addWidget(RecomputeBtn);
    layout->addLayout(settingsRow);

    Tabs = new QTabWidget(this);
    HistogramPlot = new QCustomPlot(Tabs);
    FiguresTable = new QTableWidget(0, 2, Tabs);
    FiguresTable->setHorizontalHeaderLabels({QStringLiteral("項目"), QStringLiteral("値")});
    FiguresTable->horizontalHeader()->setStretchLastSection(true);
    FiguresTable->verticalHeader()->setVisible(false);
    FiguresTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AllanPlot = new QCustomPlot(Tabs);
    TrendPlot = new QCustomPlot(Tabs);
    // The tabs are added in the order of the Tab enum (Histogram 0, Figures 1, Allan 2, Trend 3),
    // because currentPlot and currentCsv cast the current index straight to Tab.
    Tabs->addTab(HistogramPlot, QStringLiteral("ヒストグラム"));
    Tabs->addTab(FiguresTable, QStringLiteral("数値"));
    Tabs->addTab(AllanPlot, QStringLiteral("アラン偏差"));
    Tabs->addTab(TrendPlot, QStringLiteral("トレンド"));
    for (QCustomPlot* plot : {HistogramPlot, AllanPlot, TrendPlot})
        plot->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    layout->addWidget(Tabs, 1);

    auto* exportRow = new QHBoxLayout;
    ExportCsvBtn = new QPushButton(QStringLiteral("CSV 保存..."), this);
    ExportPngBtn = new QPushButton(QStringLiteral("PNG 保存..."), this);
    ExportPdfBtn = new QPushButton(QStringLiteral("PDF 保存..."), this);
    exportRow->addStretch(1);
    exportRow->addWidget(ExportCsvBtn);
    exportRow->addWidget(ExportPngBtn);
    exportRow->addWidget(ExportPdfBtn);
    layout->addLayout(exportRow);

    connect(PresentDataBtn, &QPushButton::clicked, this, &TFormNoise::PresentDataBtnClick);
    connect(OpenFileBtn, &QPushButton::clicked, this, &TFormNoise::OpenFileBtnClick);
    connect(RecomputeBtn, &QPushButton::clicked, this, &TFormNoise::RecomputeBtnClick);
    connect(ExportCsvBtn, &QPushButton::clicked, this, &TFormNoise::ExportCsvBtnClick);
    connect(ExportPngBtn, &QPushButton::clicked, this, &TFormNoise::ExportPngBtnClick);
    connect(ExportPdfBtn, &QPushButton::clicked, this, &TFormNoise::ExportPdfBtnClick);
    // Switching tabs enables or disables the PNG and PDF buttons, since the figures table has no
    // plot to export.
    connect(Tabs, &QTabWidget::currentChanged, this, [this] { updateExportButtons(); });
}

// An upper edge equal to or below the lower one leaves the settings' default band: 10 to 0.1 Hz
// sets no band. The density segment length follows from the rate and the length; a live recording
// passes a length of 0.
NoiseSettings TFormNoise::settingsFromEdits(double sampleRateHz, int64_t sampleCount) const
{
    NoiseSettings settings;
    settings.trendBlockSeconds = TrendSecondsEdit->value();
    if (BandToEdit->value() > BandFromEdit->value())
        settings.band = FrequencyBand{BandFromEdit->value(), BandToEdit->value()};
    settings.densitySegmentLength = DensitySegmentLength(sampleRateHz, sampleCount);
    return settings;
}

// Any pending live redraw is cancelled because this call redraws itself. Delivery runs to the end
// within the call; the label and plots are updated even when it fails part-way, so the figures of
// the part that was delivered still show before the error message.
bool TFormNoise::analyse(SampleSource& source, const QString& description)
{
    m_refreshTimer->stop();
    m_analysis = std::make_unique<NoiseAnalysis>(
        settingsFromEdits(source.format().sampleRateHz, source.sampleCount()));
    std::string error;
    const bool complete = source.deliver(*m_analysis, error);
    SourceLabel->setText(description);
    refresh();
    if (!complete)
        activePrompt().message(
            ProgramCaption(),
            QStringLiteral("%1\n%2").arg(description, QString::fromStdString(error)),
            PromptIcon::Error);
    return complete;
}

// The data and channel are always stored, so that 現在のデータ can analyse them later, but they are
// analysed only while the window follows the present data. Null data or a set with no samples
// clears the analysis. The source borrows the set's codes and is destroyed before this call
// returns.
void TFormNoise::ShowDataSet(const TMeasureData* data, int32_t channel)
{
    m_presentData = data;
    m_presentChannel = channel;
    if (!m_followsPresent)
        return;
    if (!data || data->ad_dnum <= 0) {
        m_analysis.reset();
        SourceLabel->setText(QStringLiteral("データなし"));
        refresh();
        return;
    }
    const std::unique_ptr<SampleSource> source = MakeDataSetSource(*data, channel);
    analyse(*source, QStringLiteral("現在のデータ"));
}

// InputWindow{} reads the whole file, and files without Korvex's metadata get 1 V full scale. When
// opening fails, the previous analysis, path and following state are left as they were; on success
// the path is kept for 再計算.
bool TFormNoise::OpenFile(const QString& path)
{
    std::string error;
    const std::unique_ptr<InputFileSource> source =
        OpenInputFile(path, InputWindow{}, kForeignFullScaleVolts, error);
    if (!source) {
        activePrompt().message(
            ProgramCaption(),
            QStringLiteral("%1 を読み込めません。\n%2").arg(path, QString::fromStdString(error)),
            PromptIcon::Error);
        return false;
    }
    m_followsPresent = false;
    m_filePath = path;
    return analyse(*source, QFileInfo(path).fileName());
}

SampleConsumer& TFormNoise::LiveInput()
{
    return *m_live;
}

// Following is switched on before ShowDataSet is called, since ShowDataSet returns early without
// it.
void TFormNoise::PresentDataBtnClick()
{
    m_followsPresent = true;
    m_filePath.clear();
    ShowDataSet(m_presentData, m_presentChannel);
}

void TFormNoise::OpenFileBtnClick()
{
    const QString path = activePrompt().openFileName(
        QStringLiteral("データ・記録ファイル (*.DTA *.dta *.flac *.wav)|*.DTA;*.dta;*.flac;*.wav"),
        QString());
    if (!path.isEmpty())
        OpenFile(path);
}

// The current source is read again with the present settings. m_filePath is not cleared when a
// live recording starts, so after one this reopens the last opened file if there is one; with no
// file and no following, nothing happens.
void TFormNoise::RecomputeBtnClick()
{
    if (m_followsPresent)
        ShowDataSet(m_presentData, m_presentChannel);
    else if (!m_filePath.isEmpty())
        OpenFile(m_filePath);
}

// The figures are computed once and shared by the table, the Allan plot, the trend plot and the
// CSV export. With no analysis, the figures are empty and the histogram uses a static empty
// histogram.
void TFormNoise::refresh()
{
    m_figures = m_analysis ? m_analysis->figures() : NoiseFigures{};
    static const CodeHistogram kNoCodes;
    DrawHistogram(*HistogramPlot, m_analysis ? m_analysis->histogram() : kNoCodes, m_figures);
    fillFigures();
    DrawAllan(*AllanPlot, m_figures);
    DrawTrend(*TrendPlot, m_figures);
    updateExportButtons();
}

// The row count is set to the new list, which drops any extra rows left from the last refresh;
// setItem takes ownership of each new item and replaces the old one.
void TFormNoise::fillFigures()
{
    const std::vector<NoiseRow> rows = NoiseRows(m_figures);
    FiguresTable->setRowCount(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i);
        FiguresTable->setItem(row, 0, new QTableWidgetItem(rows[i].label));
        FiguresTable->setItem(row, 1, new QTableWidgetItem(rows[i].value));
    }
    FiguresTable->resizeColumnToContents(0);
}

// The figures tab, and any index outside the enum such as -1, fall through to nullptr.
QCustomPlot* TFormNoise::currentPlot() const
{
    switch (static_cast<Tab>(Tabs->currentIndex())) {
    case Tab::Histogram:
        return HistogramPlot;
    case Tab::Allan:
        return AllanPlot;
    case Tab::Trend:
        return TrendPlot;
    case Tab::Figures:
        break;
    }
    return nullptr;
}

// Without an analysis, the histogram CSV is only its header line; the other tabs export whatever
// the empty figures hold.
QByteArray TFormNoise::currentCsv() const
{
    switch (static_cast<Tab>(Tabs->currentIndex())) {
    case Tab::Histogram:
        return m_analysis ? HistogramCsv(m_analysis->histogram()) : QByteArray("code,count\n");
    case Tab::Figures:
        return FiguresCsv(m_figures);
    case Tab::Allan:
        return AllanCsv(m_figures.allan);
    case Tab::Trend:
        return TrendCsv(m_figures.trend);
    }
    return {};
}

// CSV export stays enabled on every tab; only the image exports depend on a plot being shown.
void TFormNoise::updateExportButtons()
{
    const bool plotShown = currentPlot() != nullptr;
    ExportPngBtn->setEnabled(plotShown);
    ExportPdfBtn->setEnabled(plotShown);
}

void TFormNoise::ExportCsvBtnClick()
{
    const QString path = activePrompt().saveFileName(kCsvFilter, QString());
    if (!path.isEmpty())
        WriteExport(path, currentCsv());
}

// With no plot shown, no dialog opens and the path stays empty; a cancelled dialog also gives an
// empty path, so nothing is written in either case.
void TFormNoise::ExportPngBtnClick()
{
    QCustomPlot* plot = currentPlot();
    const QString path = plot ? activePrompt().saveFileName(kPngFilter, QString()) : QString();
    if (!path.isEmpty())
        WriteExport(path, PlotPng(*plot));
}

void TFormNoise::ExportPdfBtnClick()
{
    QCustomPlot* plot = currentPlot();
    const QString path = plot ? activePrompt().saveFileName(kPdfFilter, QString()) : QString();
    if (!path.isEmpty())
        WriteExport(path, PlotPdf(*plot));
}

} // namespace korvex
