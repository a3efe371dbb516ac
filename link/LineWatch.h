// SPDX-License-Identifier: GPL-3.0-or-later
// Notices when the open port's line is gone (device unplugged, other side closed).
#pragma once

#include <QObject>
#include <QSerialPort>

namespace devlink {

class LineWatch : public QObject {
    Q_OBJECT

public:
    LineWatch(QSerialPort* port, QObject* parent);

signals:
    // Emitted once; the port keeps failing after it, so its owner must close it.
    void LineLost();

private:
    bool lost_ = false;
};

} // namespace devlink
