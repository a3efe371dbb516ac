// SPDX-License-Identifier: GPL-3.0-or-later
// The options of the quelvarin-device program, read into device options.
#pragma once

#include "sim/DeviceOptions.h"

#include <QString>
#include <QStringList>

namespace sim {

struct DeviceCommand {
    QString PortName = QStringLiteral("COM6");
    DeviceOptions Options;
    bool Quiet = false;
};

// Parses the arguments (program name first). On a bad option, --help or --version it prints
// and ends the process, as QCommandLineParser does.
DeviceCommand ParseDeviceCommand(const QStringList& arguments);

// One line telling how the device behaves, for the start-up message.
QString DescribeOptions(const DeviceOptions& options);

} // namespace sim
