// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a Value Change Dump back as a capture: up to eight 1-bit wires, in the order they are
// declared, sampled at one of the list's rates.
#pragma once

#include "interchange/CaptureRead.h"

#include <QByteArray>

namespace interchange {

// Whether the content starts as a VCD header does (a "$date", "$timescale", … section).
bool LooksLikeVcd(const QByteArray& head);

// The rate and trigger come from our own comment when there is one; otherwise the rate is the
// fastest of the list at which every change falls on a sample and the dump spans at most 2000.
CaptureParse ReadVcd(const QByteArray& content);

} // namespace interchange
