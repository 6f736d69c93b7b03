// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/SampleStream.h"
#include "spectrum/SpectrumSession.h"

#include <QWidget>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QCPItemText;
class QCPItemTracer;
class QCustomPlot;
class QDoubleSpinBox;
class QLabel;
class QPainter;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;

namespace korvex {

// The spectrum analysis window (計測 → スペクトル解析): the averaged amplitude or density
// spectrum of the present data, a file or a running recording, with its settings beside it.
// Resizable and not modal; zoom by box or wheel, pan by dragging, two markers placed by a
// click and moved by the arrow keys or to the next peak, harmonic markers of the first marker,
// the reference for comparison, and export as CSV, PNG and PDF or print on one page.
class TFormSpectrum : public QWidget
{
    Q_OBJECT

public:
    explicit TFormSpectrum(QWidget* parent = nullptr);
    ~TFormSpectrum() override;

    // A stored source to analyse (the main window's data set, a file); nullptr shows nothing.
    void ShowSource(std::unique_ptr<SampleSource> source, const QString& name);
    // The main window's reference, analysed with the same settings; nullptr for none.
    void ShowReference(std::unique_ptr<SampleSource> reference);

    // A running recording: its blocks go to LiveConsumer() (on the thread that runs the
    // window), and the plot follows four times a second until EndLive().
    SampleConsumer& LiveConsumer();
    void BeginLive(const QString& name);
    void EndLive();

    const SpectrumSession& Session() const { return m_session; }

    // Commands, as the buttons call them.
    void ResetZoomClick();
    void ResetAveragesClick();
    void PeakLeftClick();
    void PeakRightClick();
    void PeakSearchClick();
    void ExportCsvClick();
    void ExportPngClick();
    void ExportPdfClick();
    void PrintClick();

    QCustomPlot* Plot = nullptr;
    QComboBox* SegmentBox = nullptr;
    QComboBox* OverlapBox = nullptr;
    QComboBox* WindowBox = nullptr;
    QComboBox* AveragingBox = nullptr;
    QSpinBox* LastCountEdit = nullptr;
    QDoubleSpinBox* TimeConstantEdit = nullptr;
    QComboBox* UnitBox = nullptr;
    QCheckBox* LogFrequencyCheck = nullptr;
    QCheckBox* BoxZoomCheck = nullptr;
    QCheckBox* ReferenceCheck = nullptr;
    QCheckBox* HarmonicsCheck = nullptr;
    QRadioButton* Marker1Radio = nullptr;
    QRadioButton* Marker2Radio = nullptr;
    QLabel* SourceLabel = nullptr;
    QLabel* AveragesLabel = nullptr;
    QLabel* LineWidthLabel = nullptr;
    QLabel* EnbwLabel = nullptr;
    QLabel* Marker1Label = nullptr;
    QLabel* Marker2Label = nullptr;
    QLabel* DeltaLabel = nullptr;
    QLabel* HarmonicsLabel = nullptr;
    QLabel* ProblemLabel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    QWidget* buildSettingsPanel();
    void setUpPlot();
    void settingsChanged();
    void unitChanged();
    void redraw(bool rescale);
    void drawCurves();
    void drawMarkers();
    void showReadouts();
    void rescaleAxes();
    void applyAxisScales();
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);
    void placeMarkerAtPixel(double x);
    // The header lines (settings, figures, markers) and the plot, filling `page`.
    void paintPage(QPainter& painter, const QRect& page);
    QString settingsText() const;
    bool writeExport(const QString& path, const QByteArray& bytes);

    SpectrumSession m_session;
    QTimer* m_liveTimer = nullptr;
    std::vector<QCPItemTracer*> m_markerTracers;
    std::vector<QCPItemText*> m_markerTexts;
    std::vector<QCPItemTracer*> m_harmonicTracers;
    QPoint m_pressPosition;
};

} // namespace korvex
