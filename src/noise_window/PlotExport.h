// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

class QCustomPlot;

namespace korvex {

// A plot as the bytes of a PNG image or a one-page PDF at its size on screen (at least
// 640 × 400), for FileStore to write: no file is written here.
QByteArray PlotPng(QCustomPlot& plot);
QByteArray PlotPdf(QCustomPlot& plot);

} // namespace korvex
