// SPDX-License-Identifier: GPL-3.0-or-later
// Reading our CSV table back as a capture: ";" comment lines, a "time (µs)" or "time (ms)" header
// with up to eight CHk columns, one line per sample.
#pragma once

#include "interchange/CaptureRead.h"

#include <QByteArray>

namespace interchange {

// Whether the content starts as our table does: comment lines, then the time column's header.
bool LooksLikeCsv(const QByteArray& head);

// The rate and trigger come from the comments when they are there; otherwise the rate is the one
// whose time per sample the time column counts. A channel without a column reads 0.
CaptureParse ReadCsv(const QByteArray& content);

} // namespace interchange
