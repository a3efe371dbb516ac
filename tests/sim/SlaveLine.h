// SPDX-License-Identifier: GPL-3.0-or-later
// The program's end of a simulated device's line, opened with plain POSIX calls.
#pragma once

#include <QByteArray>
#include <QString>

#include <termios.h>

// A device that answers at once writes all it sends in one go: what has not come this long after
// the last byte is not coming.
inline constexpr int NothingMoreMs = 50;

class SlaveLine {
public:
    // Opens the slave raw at the given speed; IsOpen() tells whether that worked.
    explicit SlaveLine(const QString& path, speed_t speed = B19200);
    ~SlaveLine();
    SlaveLine(const SlaveLine&) = delete;
    SlaveLine& operator=(const SlaveLine&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }

    bool Write(const QByteArray& bytes);
    // Reads until n bytes are in, or nothing more came for quietMs, or the line is down.
    QByteArray Read(int n, int quietMs = 3000);
    // Whatever arrives within ms.
    QByteArray ReadFor(int ms);
    // True once reading reports the other side gone (hang-up, EIO or end of file).
    bool SeesHangUp(int withinMs);

private:
    int fd_ = -1;
};
