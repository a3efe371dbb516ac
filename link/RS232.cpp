// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/RS232.h"

#include "link/LineState.h"
#include "link/PortAccess.h"
#include "link/PortDevice.h"
#include "link/PortText.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSerialPort>

#include <sys/ioctl.h>

namespace RS232 {
namespace {

// Owned by the application object, so the port closes with it.
QPointer<QSerialPort> port;
int readTimeoutMs = 0;
int writeTimeoutMs = 0;
struct {
    QString PortText;
    QString Device; // empty when the text names no port
    bool Succeeded = false;
} lastOpen;

QSerialPort::Parity ToQt(devlink::ParityMode parity)
{
    switch (parity) {
    case devlink::ParityMode::None: return QSerialPort::NoParity;
    case devlink::ParityMode::Even: return QSerialPort::EvenParity;
    case devlink::ParityMode::Odd: return QSerialPort::OddParity;
    case devlink::ParityMode::Mark: return QSerialPort::MarkParity;
    case devlink::ParityMode::Space: return QSerialPort::SpaceParity;
    }
    return QSerialPort::NoParity;
}

QSerialPort::StopBits ToQt(devlink::StopBitCount stopBits)
{
    switch (stopBits) {
    case devlink::StopBitCount::One: return QSerialPort::OneStop;
    case devlink::StopBitCount::OneAndHalf: return QSerialPort::OneAndHalfStop;
    case devlink::StopBitCount::Two: return QSerialPort::TwoStop;
    }
    return QSerialPort::OneStop;
}

// A setting the host refuses stays as the line had it; only the error flag is cleared.
void ApplyLineSettings(QSerialPort& serial, const devlink::LineSettings& settings)
{
    if (settings.BaudRate)
        serial.setBaudRate(*settings.BaudRate);
    if (settings.Parity)
        serial.setParity(ToQt(*settings.Parity));
    if (settings.DataBits)
        serial.setDataBits(static_cast<QSerialPort::DataBits>(*settings.DataBits));
    // Qt would take 1.5 stop bits, which only Windows has, as 1.
    if (settings.StopBits && *settings.StopBits != devlink::StopBitCount::OneAndHalf)
        serial.setStopBits(ToQt(*settings.StopBits));
    serial.clearError();
}

// A modem-line call that the device refuses as unsupported leaves the line usable.
bool ModemLineCallSucceeded(QSerialPort& serial, bool succeeded)
{
    const bool usable = succeeded || serial.error() == QSerialPort::UnsupportedOperationError;
    serial.clearError();
    return usable;
}

// Binary only: no flow control of any kind, DTR and RTS off. A pseudo-terminal has no modem
// lines and refuses the last two.
bool ApplyBinaryOnlyFlags(QSerialPort& serial)
{
    return serial.setFlowControl(QSerialPort::NoFlowControl) &&
           ModemLineCallSucceeded(serial, serial.setDataTerminalReady(false)) &&
           ModemLineCallSucceeded(serial, serial.setRequestToSend(false));
}

// The name without the "\\.\" that the text's split put before it: "COM12" as typed.
QString TypedName(const QString& portName)
{
    const QString prefix = QStringLiteral("\\\\.\\");
    return portName.startsWith(prefix) ? portName.mid(prefix.size()) : portName;
}

// "COM12 (/dev/ttyS11)", or the path alone when the name is one.
QString PortAndDevice(const QString& portName, const QString& device)
{
    return portName == device ? device : QStringLiteral("%1 (%2)").arg(TypedName(portName), device);
}

QString WhyOpenFailed(const QString& portName, const QString& device, const QSerialPort& serial)
{
    const devlink::PortCheck check = devlink::ExplainFailedOpen(device, serial.error() == QSerialPort::PermissionError);
    const QString reason =
        check.Access == devlink::PortAccess::Free ? serial.errorString() : devlink::PortCheckText(check);
    return PortAndDevice(portName, device) + QStringLiteral(": ") + reason;
}

} // namespace

int OpenPort(const QString& portText)
{
    delete port.data();
    port = new QSerialPort(QCoreApplication::instance());
    lastOpen = {portText, {}, false};

    const devlink::PortTextParts parts = devlink::SplitPortText(portText);
    const QString device = devlink::PortDevicePath(parts.PortName);
    lastOpen.Device = device;
    if (device.isEmpty())
        return 0;
    port->setPortName(device);
    // Given before the open, the line's own settings are what Qt applies in place of its defaults.
    ApplyLineSettings(*port, devlink::CurrentLineSettings(device));
    if (!port->open(QIODevice::ReadWrite))
        return 0;
    ApplyLineSettings(*port, devlink::ParseLineSettings(parts.Settings));
    lastOpen.Succeeded = ApplyBinaryOnlyFlags(*port);
    return lastOpen.Succeeded ? 1 : 0;
}

// Read from the port the failed open left behind: its error stays until the next open.
QString OpenFailure()
{
    if (lastOpen.Succeeded || !port)
        return {};
    const QString portName = devlink::SplitPortText(lastOpen.PortText).PortName;
    if (lastOpen.Device.isEmpty())
        return QStringLiteral("„%1“ ist kein Port (COM1..COM99 oder ein Gerät unter /dev)").arg(TypedName(portName));
    if (!port->isOpen())
        return WhyOpenFailed(portName, lastOpen.Device, *port);
    return PortAndDevice(portName, lastOpen.Device) + QStringLiteral(": ") + port->errorString();
}

void SetPortTimeouts(int c)
{
    readTimeoutMs = 1 + c; // the interval time-out never adds for a single byte
    writeTimeoutMs = 10 + c;
}

int ReadTimeoutMs()
{
    return readTimeoutMs;
}

void SendByte(int value)
{
    if (!port || !port->isOpen())
        return;
    const char byte = static_cast<char>(value & 0xFF);
    if (port->write(&byte, 1) == 1)
        port->waitForBytesWritten(writeTimeoutMs);
}

int ReceiveByte()
{
    if (!port || !port->isOpen())
        return -1;
    if (port->bytesAvailable() == 0 && !port->waitForReadyRead(readTimeoutMs))
        return -1;
    char byte = 0;
    if (!port->getChar(&byte))
        return -1;
    return static_cast<unsigned char>(byte);
}

qint64 DiscardPendingInput()
{
    if (!port || !port->isOpen())
        return 0;
    // What the driver holds and Qt has not fetched yet counts as well.
    int queued = 0;
    if (::ioctl(port->handle(), FIONREAD, &queued) != 0)
        queued = 0;
    const qint64 dropped = port->bytesAvailable() + queued;
    port->clear(QSerialPort::Input);
    port->readAll();
    return dropped;
}

void ClosePort()
{
    if (port)
        port->close();
}

QSerialPort* PortHandle()
{
    return port && port->isOpen() ? port.data() : nullptr;
}

} // namespace RS232
