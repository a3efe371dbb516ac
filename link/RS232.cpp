// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/RS232.h"

#include "link/LineState.h"
#include "link/PortAccess.h"
#include "link/PortDevice.h"
#include "link/PortText.h"
#include "link/SerialNode.h"

#include <sys/ioctl.h>

namespace devlink {
namespace {

QSerialPort::Parity ToQt(ParityMode parity)
{
    switch (parity) {
    case ParityMode::None: return QSerialPort::NoParity;
    case ParityMode::Even: return QSerialPort::EvenParity;
    case ParityMode::Odd: return QSerialPort::OddParity;
    case ParityMode::Mark: return QSerialPort::MarkParity;
    case ParityMode::Space: return QSerialPort::SpaceParity;
    }
    return QSerialPort::NoParity;
}

QSerialPort::StopBits ToQt(StopBitCount stopBits)
{
    switch (stopBits) {
    case StopBitCount::One: return QSerialPort::OneStop;
    case StopBitCount::OneAndHalf: return QSerialPort::OneAndHalfStop;
    case StopBitCount::Two: return QSerialPort::TwoStop;
    }
    return QSerialPort::OneStop;
}

// A setting the host refuses stays as the line had it; only the error flag is cleared.
void ApplyLineSettings(QSerialPort& serial, const LineSettings& settings)
{
    if (settings.BaudRate)
        serial.setBaudRate(*settings.BaudRate);
    if (settings.Parity)
        serial.setParity(ToQt(*settings.Parity));
    if (settings.DataBits)
        serial.setDataBits(static_cast<QSerialPort::DataBits>(*settings.DataBits));
    // Qt would take 1.5 stop bits, which only Windows has, as 1.
    if (settings.StopBits && *settings.StopBits != StopBitCount::OneAndHalf)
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

} // namespace

RS232::RS232(QObject* parent) : QObject(parent)
{
    writeTimer_.setSingleShot(true);
    connect(&writeTimer_, &QTimer::timeout, this, &RS232::WriteTimedOut);
}

int RS232::OpenPort(const QString& portText)
{
    ClosePort();
    port_.clearError();
    portText_ = portText;
    refusal_.clear();
    succeeded_ = false;
    device_.clear();
    if (NameRunsOn(portText))
        return 0;

    device_ = PortDevicePath(SplitPortText(portText).PortName);
    if (device_.isEmpty())
        return 0;
    // Only a line this user may use is opened; anything else could be started by the open.
    const PortCheck check = CheckPort(device_);
    if (check.Access == PortAccess::Missing || check.Access == PortAccess::NoPermission)
        refusal_ = PortCheckText(check);
    else if (!IsSerialNode(device_))
        refusal_ = PortCheckText({PortAccess::NotSerial, {}});
    else if (const QString lock = LockInTheWay(device_); !lock.isEmpty())
        refusal_ = QStringLiteral("Sperrdatei %1 ist keine Datei").arg(lock);
    if (!refusal_.isEmpty())
        return 0;

    port_.setPortName(device_);
    // Given before the open, the line's own settings are what Qt applies in place of its defaults.
    ApplyLineSettings(port_, CurrentLineSettings(device_));
    if (!port_.open(QIODevice::ReadWrite))
        return 0;
    ApplyLineSettings(port_, ParseLineSettings(SplitPortText(portText).Settings));
    succeeded_ = ApplyBinaryOnlyFlags(port_);
    return succeeded_ ? 1 : 0;
}

QString RS232::PortAndDevice() const
{
    const QString portName = SplitPortText(portText_).PortName;
    return portName == device_ ? device_ : QStringLiteral("%1 (%2)").arg(TypedPortName(portName), device_);
}

// Read from the port the failed open left behind: its error stays until the next open.
QString RS232::OpenFailure() const
{
    if (succeeded_ || portText_.isNull())
        return {};
    if (NameRunsOn(portText_))
        return QStringLiteral("„%1“ ist kein Portname: nach COM1..COM99 muss „:“ oder das Ende folgen")
            .arg(portText_.section(QLatin1Char(':'), 0, 0));
    if (device_.isEmpty())
        return QStringLiteral("„%1“ ist kein Port (COM1..COM99 oder ein Gerät unter /dev)")
            .arg(TypedPortName(SplitPortText(portText_).PortName));
    if (!refusal_.isEmpty())
        return PortAndDevice() + QStringLiteral(": ") + refusal_;
    if (!port_.isOpen()) {
        const PortCheck check = ExplainFailedOpen(device_, port_.error() == QSerialPort::PermissionError);
        const QString reason = check.Access == PortAccess::Free ? port_.errorString() : PortCheckText(check);
        return PortAndDevice() + QStringLiteral(": ") + reason;
    }
    return PortAndDevice() + QStringLiteral(": ") + port_.errorString();
}

void RS232::SetPortTimeouts(int c)
{
    readTimeoutMs_ = 1 + c; // the interval time-out never adds for a single byte
    writeTimer_.setInterval(10 + c);
}

void RS232::SendByte(int value)
{
    if (!port_.isOpen())
        return;
    const char byte = static_cast<char>(value & 0xFF);
    if (port_.write(&byte, 1) != 1)
        return;
    port_.flush(); // hands the byte to the driver now if it takes it, without waiting
    if (port_.bytesToWrite() > 0)
        writeTimer_.start();
}

void RS232::WriteTimedOut()
{
    if (port_.isOpen() && port_.bytesToWrite() > 0)
        port_.clear(QSerialPort::Output);
}

int RS232::ReceiveByte()
{
    if (!port_.isOpen())
        return -1;
    if (port_.bytesAvailable() == 0 && !port_.waitForReadyRead(readTimeoutMs_))
        return -1;
    char byte = 0;
    if (!port_.getChar(&byte))
        return -1;
    return static_cast<unsigned char>(byte);
}

qint64 RS232::DiscardPendingInput()
{
    if (!port_.isOpen())
        return 0;
    // What the driver holds and Qt has not fetched yet counts as well.
    int queued = 0;
    if (::ioctl(port_.handle(), FIONREAD, &queued) != 0)
        queued = 0;
    const qint64 dropped = port_.bytesAvailable() + queued;
    port_.clear(QSerialPort::Input);
    port_.readAll();
    return dropped;
}

void RS232::ClosePort()
{
    writeTimer_.stop();
    if (port_.isOpen())
        port_.close();
}

QSerialPort* RS232::PortHandle()
{
    return port_.isOpen() ? &port_ : nullptr;
}

} // namespace devlink
