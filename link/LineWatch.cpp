// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/LineWatch.h"

namespace devlink {

bool IsLineLoss(QSerialPort::SerialPortError error)
{
    return error == QSerialPort::ReadError || error == QSerialPort::ResourceError;
}

LineWatch::LineWatch(RS232& link, QObject* parent) : QObject(parent)
{
    // A dead line reports read errors as fast as the event loop turns.
    connect(link.PortHandle(), &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        if (lost_ || !IsLineLoss(error))
            return;
        lost_ = true;
        emit LineLost();
    });
}

} // namespace devlink
