// SPDX-License-Identifier: GPL-3.0-or-later
// Running the field's command-line tools on our files, and a capture that gives them work.
#pragma once

#include "capture/CaptureState.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace testsupport {

// Runs a program to its end; its standard output, or nothing when it failed.
std::optional<QByteArray> RunTool(const QString& program, const QStringList& arguments);

// Every channel toggles, at different and irregular places.
capture::SampleArray EdgesOnEveryChannel();

// True when every channel has at least one edge in the samples.
bool EveryChannelChanges(const capture::SampleArray& samples);

// The bytes decoded from "-A uart=rx-data" lines such as "uart-1: 47".
QByteArray UartText(const QByteArray& annotations);

} // namespace testsupport
