// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/MeasureData.h"
#include "core/SampleStream.h"
#include "noise/NoiseAnalysis.h"

#include <QString>
#include <QWidget>

#include <memory>

class QCustomPlot;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace korvex {

// The noise and drift window (計測 → ノイズ解析): a resizable, non-modal window with tabs for
// the code histogram, the figures, the Allan deviation and the trend of the present data, a
// loaded data file or recording, or a running recording fed through LiveInput(). Each tab's
// data exports as CSV, each plot as PNG or PDF.
class TFormNoise : public QWidget
{
    Q_OBJECT

public:
    enum class Tab
    {
        Histogram,
        Figures,
        Allan,
        Trend,
    };

    explicit TFormNoise(QWidget* parent = nullptr);
    ~TFormNoise() override;

    // The present data of the main window (nullptr: none). Taken only while the window
    // follows the present data, i.e. until a file is opened and again after 現在のデータ.
    void ShowDataSet(const TMeasureData* data, int32_t channel);
    bool FollowsPresentData() const { return m_followsPresent; }
    // Analyses a .DTA, .flac or .wav file; a file that cannot be read gets a message.
    bool OpenFile(const QString& path);
    // A running recording hands its blocks here (on the GUI thread); the window redraws
    // itself at most twice a second while they arrive.
    SampleConsumer& LiveInput();

    const NoiseFigures& Figures() const { return m_figures; }

    // Button handlers.
    void PresentDataBtnClick();
    void OpenFileBtnClick();
    void RecomputeBtnClick();
    void ExportCsvBtnClick();
    void ExportPngBtnClick();
    void ExportPdfBtnClick();

    QTabWidget* Tabs = nullptr;
    QCustomPlot* HistogramPlot = nullptr;
    QTableWidget* FiguresTable = nullptr;
    QCustomPlot* AllanPlot = nullptr;
    QCustomPlot* TrendPlot = nullptr;
    QLabel* SourceLabel = nullptr;
    QDoubleSpinBox* BandFromEdit = nullptr;
    QDoubleSpinBox* BandToEdit = nullptr;
    QDoubleSpinBox* TrendSecondsEdit = nullptr;
    QPushButton* PresentDataBtn = nullptr;
    QPushButton* OpenFileBtn = nullptr;
    QPushButton* RecomputeBtn = nullptr;
    QPushButton* ExportCsvBtn = nullptr;
    QPushButton* ExportPngBtn = nullptr;
    QPushButton* ExportPdfBtn = nullptr;

private:
    class LiveFeed;

    void buildLayout();
    NoiseSettings settingsFromEdits(double sampleRateHz, int64_t sampleCount) const;
    bool analyse(SampleSource& source, const QString& description);
    void refresh();
    void drawHistogram();
    void fillFigures();
    void drawAllan();
    void drawTrend();
    void updateExportButtons();
    QCustomPlot* currentPlot() const;
    QByteArray currentCsv() const;

    std::unique_ptr<NoiseAnalysis> m_analysis;
    std::unique_ptr<LiveFeed> m_live;
    NoiseFigures m_figures;
    bool m_followsPresent = true;
    QString m_filePath;
    const TMeasureData* m_presentData = nullptr;
    int32_t m_presentChannel = 0;
    QTimer* m_refreshTimer = nullptr;
};

} // namespace korvex
