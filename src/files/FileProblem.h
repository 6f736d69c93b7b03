// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace korvex {

// Why a file was refused: where reading stopped and which rule the file broke there, so a
// tool can say more than that the content was not correct.
struct FileProblem
{
    int line = 0;  // physical line (from 1) where reading stopped; 0 when not about a line
    QString key;   // the key whose value failed its check, with its colon; may be empty
    QString rule;  // what the file should have held there
    QString found; // the value or line that was found, decoded, possibly shortened

    bool isSet() const { return !rule.isEmpty(); }
    // One line of English, e.g. `line 3, "spsSel:": an integer 0..16 is expected (found "17")`.
    QString Describe() const;
};

// The rule for a sample count, shared by the settings and data files.
QString SelectableCountsRule();

} // namespace korvex
