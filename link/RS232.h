// SPDX-License-Identifier: GPL-3.0-or-later
// A serial port of the program: opened from a port text, fixed time-outs, byte-wise I/O. Whoever
// opens one owns it and hands it to what reads or writes the line.
#pragma once

#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>

namespace devlink {

class RS232 : public QObject {
    Q_OBJECT

public:
    explicit RS232(QObject* parent = nullptr);

    // 1 when the port was opened and its line set up, else 0. A port open before is closed first.
    // A device that is not a serial line, or that this user may not use, is not opened at all.
    int OpenPort(const QString& portText);

    // Why the last OpenPort gave 0, in one line: which port and device, and the reason. Empty after
    // an open that worked.
    QString OpenFailure() const;

    // "COM6 (/dev/pts/4)", or the path alone when the text names a path: for messages.
    QString PortAndDevice() const;

    // One-byte read gives up after 1 + c ms, a one-byte write after 10 + c ms.
    void SetPortTimeouts(int c);
    // The c the program sets: a byte that has not come within 81 ms ends the answer.
    static constexpr int ReadTimeoutConstant = 80;
    int ReadTimeoutMs() const { return readTimeoutMs_; }

    // Queues the low 8 bits of value and returns at once; what is still unsent when the write
    // time-out has passed is dropped, as a timed-out write would have left it unsent.
    void SendByte(int value);

    // The next byte (0..255), or -1 when none came within the read time-out, or no port is open.
    // Waits on the caller's thread, so not for the window's.
    int ReceiveByte();

    // Drops whatever the device has sent and nobody has read yet; returns how many bytes that was.
    qint64 DiscardPendingInput();

    // Closes the port for good, after its line was lost.
    void ClosePort();

    // The open port, or nullptr; for event-driven reading on its thread.
    QSerialPort* PortHandle();

private:
    void WriteTimedOut();

    QSerialPort port_;
    QTimer writeTimer_;
    int readTimeoutMs_ = 0;
    QString portText_;
    QString device_;  // empty when the text names no port
    QString refusal_; // why the device was not even tried, if it was not
    bool succeeded_ = false;
};

} // namespace devlink
