// SPDX-License-Identifier: GPL-3.0-or-later
#include "spectrum/TFormSpectrum.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <qcustomplot.h>

namespace korvex {
namespace {

// A recording's spectrum is redrawn four times a second while it runs.
constexpr int kLiveRefreshMs = 250;

// The order of the averaging box. Each item holds its mode's enum value as data, which
// settingsChanged casts back.
const AveragingMode kAveragingModes[] = {
    AveragingMode::Linear,   AveragingMode::LinearLast, AveragingMode::Exponential,
    AveragingMode::PeakHold, AveragingMode::MinHold,
};

// Gives the box text for each averaging mode, and an empty string for a value not listed.
QString averagingTitle(AveragingMode mode)
{
    switch (mode) {
    case AveragingMode::Linear:
        return QStringLiteral("線形 (全体)");
    case AveragingMode::LinearLast:
        return QStringLiteral("線形 (最新 K 回)");
    case AveragingMode::Exponential:
        return QStringLiteral("指数 (時定数)");
    case AveragingMode::PeakHold:
        return QStringLiteral("ピークホールド");
    case AveragingMode::MinHold:
        return QStringLiteral("最小ホールド");
    }
    return {};
}

// Puts the density or amplitude word before the unit's symbol, so the two kinds of unit read apart
// in the box.
QString unitTitle(SpectrumUnit unit)
{
    const QString symbol = QString::fromStdString(SpectrumUnitSymbol(unit));
    return IsDensityUnit(unit) ? QStringLiteral("密度 ") + symbol
                               : QStringLiteral("振幅 ") + symbol;
}

} // namespace

// Qt::Window makes this a top-level window even with a parent. The widgets and plot are built
// first, because settingsChanged reads the boxes and redraw uses the plot.
TFormSpectrum::TFormSpectrum(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("スペクトル解析"));
    buildLayout();
    setUpPlot();
    m_liveTimer = new QTimer(this);
    m_liveTimer->setInterval(kLiveRefreshMs);
    // Each tick takes the present average of the live stream into the session and draws it.
    connect(m_liveTimer, &QTimer::timeout, this, [this] {
        m_session.refresh();
        redraw(false);
    });
    // Runs once with the panel's defaults, so the session starts with the settings the boxes show.
    settingsChanged();
    resize(1000, 620);
}

TFormSpectrum::~TFormSpectrum() = default;

void TFormSpectrum::buildLayout()
{
    // The plot gets stretch 1 and so takes the spare width, while the panel keeps its own width.
    Plot = new QCustomPlot(this);
    Plot->setMinimumSize(320, 240);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Plot, 1);
    // The panel scrolls when the window is made lower than the panel is tall.
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(buildSettingsPanel());
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area is a little wider than the panel's preferred width. With horizontal
    // scrolling off, this keeps the panel from being clipped beside a vertical scroll bar.
    scroll->setMinimumWidth(scroll->widget()->sizeHint().width() + 20);
    layout->addWidget(scroll);
}

QWidget* TFormSpectrum::buildSettingsPanel()
{
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);

    auto* analysis = new QGroupBox(QStringLiteral("解析"), panel);
    auto* form = new QFormLayout(analysis);
    SegmentBox = new QComboBox(analysis);
    // The segment lengths double from kShortestSegment up to kLongestSegment, each item holding
    // its length as data.
    for (int32_t n = kShortestSegment; n <= kLongestSegment; n *= 2)
        SegmentBox->addItem(QString::number(n), n);
    // Defaults are chosen by their data rather than by their index, so they hold if the lists
    // change.
    SegmentBox->setCurrentIndex(SegmentBox->findData(16384));
    OverlapBox = new QComboBox(analysis);
    for (int32_t percent : kOverlapPercents)
        OverlapBox->addItem(QStringLiteral("%1 %").arg(percent), percent);
    OverlapBox->setCurrentIndex(OverlapBox->findData(50));
    WindowBox = new QComboBox(analysis);
    for (SpectralWindow window : kSpectralWindows)
        WindowBox->addItem(QString::fromStdString(SpectralWindowTitle(window)),
                           static_cast<int>(window));
    WindowBox->setCurrentIndex(WindowBox->findData(static_cast<int>(SpectralWindow::Hann)));
    AveragingBox = new QComboBox(analysis);
    for (AveragingMode mode : kAveragingModes)
        AveragingBox->addItem(averagingTitle(mode), static_cast<int>(mode));
    LastCountEdit = new QSpinBox(analysis);
    // K runs from 1 to kLongestLinearLast, so the box never offers a count the averager would
    // refuse.
    LastCountEdit->setRange(1, kLongestLinearLast);
    LastCountEdit->setValue(16);
    TimeConstantEdit = new QDoubleSpinBox(analysis);
    TimeConstantEdit->setRange(0.01, 10000.0);
    TimeConstantEdit->setDecimals(2);
    TimeConstantEdit->setValue(1.0);
    TimeConstantEdit->setSuffix(QStringLiteral(" s"));
    UnitBox = new QComboBox(analysis);
    for (SpectrumUnit unit : kSpectrumUnits)
        UnitBox->addItem(unitTitle(unit), static_cast<int>(unit));
    UnitBox->setCurrentIndex(UnitBox->findData(static_cast<int>(SpectrumUnit::DbvPerRootHz)));
    form->addRow(QStringLiteral("セグメント長"), SegmentBox);
    form->addRow(QStringLiteral("オーバーラップ"), OverlapBox);
    form->addRow(QStringLiteral("窓関数"), WindowBox);
    form->addRow(QStringLiteral("平均化"), AveragingBox);
    form->addRow(QStringLiteral("K"), LastCountEdit);
    form->addRow(QStringLiteral("時定数"), TimeConstantEdit);
    form->addRow(QStringLiteral("単位"), UnitBox);
    column->addWidget(analysis);

    auto* figures = new QGroupBox(QStringLiteral("結果"), panel);
    auto* figureColumn = new QVBoxLayout(figures);
    SourceLabel = new QLabel(figures);
    SourceLabel->setWordWrap(true);
    AveragesLabel = new QLabel(figures);
    LineWidthLabel = new QLabel(figures);
    EnbwLabel = new QLabel(figures);
    ProblemLabel = new QLabel(figures);
    ProblemLabel->setWordWrap(true);
    // Problem texts are shown in red.
    ProblemLabel->setStyleSheet(QStringLiteral("color: #b00000"));
    auto* resetAverages = new QPushButton(QStringLiteral("平均をリセット"), figures);
    for (QWidget* widget : std::initializer_list<QWidget*>{
             SourceLabel, AveragesLabel, LineWidthLabel, EnbwLabel, ProblemLabel, resetAverages})
        figureColumn->addWidget(widget);
    column->addWidget(figures);

    auto* view = new QGroupBox(QStringLiteral("表示"), panel);
    auto* viewColumn = new QVBoxLayout(view);
    LogFrequencyCheck = new QCheckBox(QStringLiteral("周波数軸を対数に"), view);
    BoxZoomCheck = new QCheckBox(QStringLiteral("枠でズーム"), view);
    ReferenceCheck = new QCheckBox(QStringLiteral("参照データを表示"), view);
    ReferenceCheck->setChecked(true);
    auto* resetZoom = new QPushButton(QStringLiteral("全体を表示"), view);
    for (QWidget* widget : std::initializer_list<QWidget*>{LogFrequencyCheck, BoxZoomCheck,
                                                           ReferenceCheck, resetZoom})
        viewColumn->addWidget(widget);
    column->addWidget(view);

    auto* markers = new QGroupBox(QStringLiteral("マーカー"), panel);
    auto* markerColumn = new QVBoxLayout(markers);
    auto* choice = new QHBoxLayout;
    Marker1Radio = new QRadioButton(QStringLiteral("1"), markers);
    Marker2Radio = new QRadioButton(QStringLiteral("2"), markers);
    Marker1Radio->setChecked(true);
    auto* peakLeft = new QPushButton(QStringLiteral("◀ピーク"), markers);
    auto* peakSearch = new QPushButton(QStringLiteral("最大"), markers);
    auto* peakRight = new QPushButton(QStringLiteral("ピーク▶"), markers);
    for (QWidget* widget : std::initializer_list<QWidget*>{Marker1Radio, Marker2Radio})
        choice->addWidget(widget);
    auto* peaks = new QHBoxLayout;
    for (QWidget* widget : std::initializer_list<QWidget*>{peakLeft, peakSearch, peakRight})
        peaks->addWidget(widget);
    markerColumn->addLayout(choice);
    markerColumn->addLayout(peaks);
    Marker1Label = new QLabel(markers);
    Marker2Label = new QLabel(markers);
    DeltaLabel = new QLabel(markers);
    HarmonicsCheck = new QCheckBox(QStringLiteral("高調波 (2〜9次)"), markers);
    HarmonicsLabel = new QLabel(markers);
    for (QWidget* widget : std::initializer_list<QWidget*>{Marker1Label, Marker2Label, DeltaLabel,
                                                           HarmonicsCheck, HarmonicsLabel})
        markerColumn->addWidget(widget);
    column->addWidget(markers);

    auto* output = new QHBoxLayout;
    auto* csv = new QPushButton(QStringLiteral("CSV"), panel);
    auto* png = new QPushButton(QStringLiteral("PNG"), panel);
    auto* pdf = new QPushButton(QStringLiteral("PDF"), panel);
    auto* print = new QPushButton(QStringLiteral("印刷"), panel);
    for (QWidget* widget : std::initializer_list<QWidget*>{csv, png, pdf, print})
        output->addWidget(widget);
    column->addLayout(output);
    column->addStretch(1);

    // Signals are connected only after every default is set, so building the panel triggers no
    // analysis per widget. The constructor makes a single settingsChanged call instead.
    for (QComboBox* box : {SegmentBox, OverlapBox, WindowBox, AveragingBox})
        connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &TFormSpectrum::settingsChanged);
    connect(LastCountEdit, qOverload<int>(&QSpinBox::valueChanged), this,
            &TFormSpectrum::settingsChanged);
    connect(TimeConstantEdit, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &TFormSpectrum::settingsChanged);
    connect(UnitBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TFormSpectrum::unitChanged);
    connect(LogFrequencyCheck, &QCheckBox::toggled, this, [this] { redraw(true); });
    connect(ReferenceCheck, &QCheckBox::toggled, this, [this] { redraw(false); });
    connect(HarmonicsCheck, &QCheckBox::toggled, this, [this] { redraw(false); });
    // Box zoom switches the plot's selection rectangle between zooming and nothing.
    connect(BoxZoomCheck, &QCheckBox::toggled, this,
            [this](bool box) { Plot->setSelectionRectMode(box ? QCP::srmZoom : QCP::srmNone); });
    // Only marker 1's toggled signal is watched. The two radio buttons share a parent and are
    // auto-exclusive, so checking 2 unchecks 1 and sends toggled(false), which selects marker
    // index 1.
    connect(Marker1Radio, &QRadioButton::toggled, this,
            [this](bool first) { m_session.setActiveMarker(first ? 0 : 1); });
    connect(resetAverages, &QPushButton::clicked, this, &TFormSpectrum::ResetAveragesClick);
    connect(resetZoom, &QPushButton::clicked, this, &TFormSpectrum::ResetZoomClick);
    connect(peakLeft, &QPushButton::clicked, this, &TFormSpectrum::PeakLeftClick);
    connect(peakRight, &QPushButton::clicked, this, &TFormSpectrum::PeakRightClick);
    connect(peakSearch, &QPushButton::clicked, this, &TFormSpectrum::PeakSearchClick);
    connect(csv, &QPushButton::clicked, this, &TFormSpectrum::ExportCsvClick);
    connect(png, &QPushButton::clicked, this, &TFormSpectrum::ExportPngClick);
    connect(pdf, &QPushButton::clicked, this, &TFormSpectrum::ExportPdfClick);
    connect(print, &QPushButton::clicked, this, &TFormSpectrum::PrintClick);
    return panel;
}

// Reads every box into one WelchSettings. K and the time constant are enabled only for the modes
// that use them.
void TFormSpectrum::settingsChanged()
{
    WelchSettings settings;
    settings.segmentLength = SegmentBox->currentData().toInt();
    settings.overlapPercent = OverlapBox->currentData().toInt();
    settings.window = static_cast<SpectralWindow>(WindowBox->currentData().toInt());
    settings.averaging.mode = static_cast<AveragingMode>(AveragingBox->currentData().toInt());
    settings.averaging.lastCount = LastCountEdit->value();
    settings.averaging.timeConstantSeconds = TimeConstantEdit->value();
    LastCountEdit->setEnabled(settings.averaging.mode == AveragingMode::LinearLast);
    TimeConstantEdit->setEnabled(settings.averaging.mode == AveragingMode::Exponential);
    // Nothing is analysed again when the settings are unchanged and a spectrum exists. The
    // segmentLength test lets the first call through even though the boxes may match the session's
    // defaults.
    if (settings == m_session.settings() && m_session.spectrum().segmentLength != 0)
        return;
    std::string error;
    // The boxes offer only usable settings.
    m_session.setSettings(settings, error);
    redraw(true);
}

void TFormSpectrum::unitChanged()
{
    // A unit change only rescales the values, so nothing is read again.
    m_session.setUnit(static_cast<SpectrumUnit>(UnitBox->currentData().toInt()));
    redraw(true);
}

void TFormSpectrum::ShowSource(std::unique_ptr<SampleSource> source, const QString& name)
{
    // The timer stops first, so a refresh does not draw a live average after the stored source has
    // taken over.
    m_liveTimer->stop();
    m_session.setSource(std::move(source), name.toStdString());
    redraw(true);
}

void TFormSpectrum::ShowReference(std::unique_ptr<SampleSource> reference)
{
    m_session.setReference(std::move(reference));
    redraw(false);
}

SampleConsumer& TFormSpectrum::LiveConsumer()
{
    return m_session.liveConsumer();
}

void TFormSpectrum::BeginLive(const QString& name)
{
    m_session.beginLive(name.toStdString());
    // The session is switched to live before the timer starts, so the first tick refreshes the new
    // stream.
    m_liveTimer->start();
    redraw(true);
}

void TFormSpectrum::EndLive()
{
    m_liveTimer->stop();
    // One last refresh after the timer stops shows the blocks that arrived since the final tick.
    m_session.refresh();
    redraw(false);
}

void TFormSpectrum::ResetAveragesClick()
{
    m_session.resetAverages();
    redraw(false);
}

void TFormSpectrum::PeakLeftClick()
{
    // The result is ignored. When there is no peak the marker stays where it was, and the redraw
    // shows it unchanged.
    m_session.markerToNextPeak(-1);
    redraw(false);
}

void TFormSpectrum::PeakRightClick()
{
    m_session.markerToNextPeak(+1);
    redraw(false);
}

void TFormSpectrum::PeakSearchClick()
{
    m_session.markerToHighestPeak();
    redraw(false);
}

} // namespace korvex
