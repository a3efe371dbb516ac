// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/LineWatch.h"

namespace devlink {

LineWatch::LineWatch(RS232& link, QObject* parent) : QObject(parent)
{
    // A dead line reports read errors as fast as the event loop turns; time-outs are no errors.
    connect(link.PortHandle(), &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        if (lost_ || (error != QSerialPort::ReadError && error != QSerialPort::ResourceError))
            return;
        lost_ = true;
        emit LineLost();
    });
}

} // namespace devlink
