// SPDX-License-Identifier: GPL-3.0-or-later
// The one serial port of the program: opened from a port text, fixed time-outs, byte-wise I/O.
#pragma once

#include <QString>

class QSerialPort;

namespace RS232 {

// 1 when the port was opened and its line set up, else 0. Any earlier port is closed first.
int OpenPort(const QString& portText);

// Why the last OpenPort gave 0, in one line: which port and device, and the reason. Empty after
// an open that worked.
QString OpenFailure();

// One-byte read gives up after 1 + c ms, a one-byte write after 10 + c ms.
void SetPortTimeouts(int c);

// Writes the low 8 bits of value and waits for the write to finish or time out.
void SendByte(int value);

// The next byte (0..255), or -1 when none came within the read time-out, or no port is open.
int ReceiveByte();

// Drops whatever the device has sent and nobody has read yet; returns how many bytes that was.
qint64 DiscardPendingInput();

// Closes the port for good, after its line was lost.
void ClosePort();

// The open port, or nullptr; for event-driven reading on the window's thread.
QSerialPort* PortHandle();

int ReadTimeoutMs();

} // namespace RS232
