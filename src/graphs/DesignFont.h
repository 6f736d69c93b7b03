// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace korvex {

// The design font of every window, "ＭＳ Ｐゴシック" at 12 pixels, drawn with IPAGothic, whose
// half-width characters have the design font's width on Linux. The substitution is
// registered once for the whole application and the font installed as the application font,
// so the window and the graph labels whose sizes the printed report scales share it.
void InstallDesignFont();

} // namespace korvex
