// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace korvex {

class TMeasureState;

// True when the present data may be dropped: it is in a data file, there is none, or the user
// agrees to discard it when asked ("データを保存していませんが、破棄してもいいですか？", OK and
// Cancel). Every command that drops the measured data asks through here first.
bool MayDiscardUnsavedData(const TMeasureState& state);

} // namespace korvex
