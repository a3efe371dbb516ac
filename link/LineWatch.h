// SPDX-License-Identifier: GPL-3.0-or-later
// Notices when the line of the port it is given is gone (device unplugged, other side closed).
#pragma once

#include "link/RS232.h"

#include <QObject>
#include <QSerialPort>

namespace devlink {

// The port errors that mean the line is gone; time-outs and the like are no such errors.
bool IsLineLoss(QSerialPort::SerialPortError error);

class LineWatch : public QObject {
    Q_OBJECT

public:
    // The port must be open.
    LineWatch(RS232& link, QObject* parent);

signals:
    // Emitted once; the port keeps failing after it, so its owner must close it.
    void LineLost();

private:
    bool lost_ = false;
};

} // namespace devlink
