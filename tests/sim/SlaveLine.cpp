// SPDX-License-Identifier: GPL-3.0-or-later
#include "SlaveLine.h"

#include <QElapsedTimer>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

// If the open fails, fd_ stays at -1, which IsOpen() reports and the destructor skips.
SlaveLine::SlaveLine(const QString& path, speed_t speed)
{
    fd_ = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0)
        return;
    termios line{};
    tcgetattr(fd_, &line);
    // Without raw mode the terminal layer would echo bytes back, translate line ends and act on
    // control characters, and the binary requests and answers would not survive it.
    cfmakeraw(&line);
    cfsetspeed(&line, speed);
    tcsetattr(fd_, TCSANOW, &line);
}

SlaveLine::~SlaveLine()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool SlaveLine::Write(const QByteArray& bytes)
{
    return ::write(fd_, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
}

// quietMs starts afresh at each poll, so a slow but steady sender is waited for beyond it. The
// result is shorter than n when the line goes quiet or down.
QByteArray SlaveLine::Read(int n, int quietMs)
{
    QByteArray bytes;
    while (bytes.size() < n) {
        pollfd ready{fd_, POLLIN, 0};
        if (poll(&ready, 1, quietMs) <= 0 || !(ready.revents & POLLIN))
            break;
        char buffer[4096];
        // Never takes more than is still wanted: bytes beyond n stay in the line for the next
        // call.
        const ssize_t got = ::read(fd_, buffer, size_t(std::min<qsizetype>(n - bytes.size(), sizeof buffer)));
        if (got <= 0)
            break;
        bytes.append(buffer, got);
    }
    return bytes;
}

QByteArray SlaveLine::ReadFor(int ms)
{
    QByteArray bytes;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        pollfd ready{fd_, POLLIN, 0};
        if (poll(&ready, 1, int(ms - clock.elapsed())) <= 0)
            continue;
        if (!(ready.revents & POLLIN))
            break; // the other side is gone
        char buffer[4096];
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got <= 0)
            break;
        bytes.append(buffer, got);
    }
    return bytes;
}

// Bytes still waiting are read one by one and dropped, so call this only once the wanted data is
// in.
bool SlaveLine::SeesHangUp(int withinMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < withinMs) {
        pollfd ready{fd_, POLLIN, 0};
        if (poll(&ready, 1, 50) <= 0)
            continue;
        if (ready.revents & (POLLHUP | POLLERR))
            return true;
        char byte = 0;
        if (::read(fd_, &byte, 1) <= 0)
            return true;
    }
    return false;
}
