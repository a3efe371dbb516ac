// SPDX-License-Identifier: GPL-3.0-or-later
// The quelvarin-device program as a child process that publishes itself in the link folder, for
// tests that kill a device and plug another in under the same name.
#pragma once

#include <QProcess>
#include <QStringList>

namespace testsupport {

class DeviceProgram {
public:
    // Starts the device with these options (answering at once unless told otherwise) and
    // returns once it has published its link; Published() tells whether it did.
    explicit DeviceProgram(const QStringList& arguments = {QStringLiteral("--fast")});
    ~DeviceProgram();
    DeviceProgram(const DeviceProgram&) = delete;
    DeviceProgram& operator=(const DeviceProgram&) = delete;

    bool Published() const { return published_; }
    // Ends it with no chance to clean up, as an unplug does: its link stays behind.
    bool Kill();

private:
    QProcess process_;
    QByteArray output_;
    bool published_ = false;
};

} // namespace testsupport
