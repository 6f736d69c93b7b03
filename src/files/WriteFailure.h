// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace korvex {

// Why a file could not be written at `path`, in words for the user's error box, told from
// what the path looks like after the write failed: a missing folder, a folder or a file the
// user may not write, a folder in place of the file, or else a failure while writing (a full
// disk, a size limit, a device that went away).
QString WriteFailureReason(const QString& path);

} // namespace korvex
