// SPDX-License-Identifier: GPL-3.0-or-later
// The entries the start-up prompt offers: one port text per serial device present, each shown
// with its device, description and whether it can be opened.
#pragma once

#include "link/PortAccess.h"

#include <QList>
#include <QString>

namespace devlink {

// A serial device as the system lists it (QSerialPortInfo leaves out pseudo-terminals).
struct SerialDeviceRecord {
    QString Path; // "/dev/ttyUSB0"
    QString Description;
    QString SerialNumber;
    PortCheck Check;
};

// A port link COMn and the device it leads to.
struct PortLinkRecord {
    int Number = 0;
    QString Target;
    PortCheck Check;
};

// A name in /dev/serial/by-id and the device it leads to.
struct ByIdRecord {
    QString Path;
    QString Target;
};

struct PortSurvey {
    QList<SerialDeviceRecord> Devices;
    QList<PortLinkRecord> Links;
    QList<ByIdRecord> ById;
};

struct PortChoice {
    QString PortText; // what choosing the entry puts in the field: "COM33:19200,N,8,1"
    QString Shown;    // "COM33:19200,N,8,1 — /dev/ttyUSB0, FT232R USB UART (A1B2C3)"
    // The same facts apart, for other ways of showing them.
    QString Device; // the link's target or the device's path
    bool Linked = false;
    QString Description;
    QString SerialNumber;
    PortCheck Check;
};

// Links first, by number; then each device no link leads to, under the name that opens it: its
// COM name from the fixed table unless a link has taken that name, else its by-id name, else
// its path. Devices with a COM name come by number, the others by path.
QList<PortChoice> ListPortChoices(const PortSurvey& survey, const QString& settings);

} // namespace devlink
