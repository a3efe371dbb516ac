// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a sigrok session (.sr) back as a capture: one device of at most eight logic probes,
// one byte per sample, at a rate of the list.
#pragma once

#include "interchange/CaptureRead.h"

#include <QByteArray>

namespace interchange {

// Whether the content is a zip archive with sigrok's "metadata" entry.
bool IsSigrokSession(const QByteArray& content);

// The rate is the session's; a session at the whole-hertz multiple of a rate that has none (125 Hz
// for 16 ms) with every sample repeated reads as that rate. Our note in the metadata gives the
// trigger and the list text ("Test"); a session without it has no trigger.
CaptureParse ReadSigrokSession(const QByteArray& content);

} // namespace interchange
