// SPDX-License-Identifier: GPL-3.0-or-later
// quelvarin-cli run as a child process, beside a simulated device published as COM6 and a folder
// of files of its own.
#pragma once

#include "sim/Device.h"
#include "sim/PortLink.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace testcli {

struct Outcome {
    int exitCode = -1; // -1: it did not end normally in time
    QByteArray output;
    QString errors;
};

class CliBench {
public:
    CliBench();

    // Replaces the device; false when it could not be published.
    bool Publish(const sim::DeviceOptions& options);
    sim::Device& Device() { return *device_; }

    std::unique_ptr<QProcess> Start(const QStringList& arguments) const;
    Outcome Run(const QStringList& arguments, int waitMs = 30000) const;
    static Outcome Finish(QProcess& process, int waitMs = 30000);

    QString Path(const QString& name) const { return files_.filePath(name); }

private:
    QTemporaryDir config_;
    QTemporaryDir files_;
    std::unique_ptr<sim::Device> device_;
    std::unique_ptr<sim::PortLink> link_;
};

} // namespace testcli
