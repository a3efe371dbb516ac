// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/LineState.h"

#include <QFile>

#include <array>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace devlink {
namespace {

// The B constants are codes that need not equal the baud rate they stand for, hence the table.
constexpr std::array<std::pair<speed_t, int>, 30> BaudRates{{
    {B50, 50},           {B75, 75},           {B110, 110},         {B134, 134},         {B150, 150},
    {B200, 200},         {B300, 300},         {B600, 600},         {B1200, 1200},       {B1800, 1800},
    {B2400, 2400},       {B4800, 4800},       {B9600, 9600},       {B19200, 19200},     {B38400, 38400},
    {B57600, 57600},     {B115200, 115200},   {B230400, 230400},   {B460800, 460800},   {B500000, 500000},
    {B576000, 576000},   {B921600, 921600},   {B1000000, 1000000}, {B1152000, 1152000}, {B1500000, 1500000},
    {B2000000, 2000000}, {B2500000, 2500000}, {B3000000, 3000000}, {B3500000, 3500000}, {B4000000, 4000000},
}};

// PARODD has two meanings: with CMSPAR the parity bit is constant and PARODD selects mark over
// space; without it, PARODD selects odd over even. Neither matters unless PARENB is set.
ParityMode ParityOf(tcflag_t flags)
{
    if (!(flags & PARENB))
        return ParityMode::None;
    if (flags & CMSPAR)
        return (flags & PARODD) ? ParityMode::Mark : ParityMode::Space;
    return (flags & PARODD) ? ParityMode::Odd : ParityMode::Even;
}

int DataBitsOf(tcflag_t flags)
{
    // CSIZE is a field of several bits, so its masked value is compared as a whole. CS8 is the
    // value left for the default.
    switch (flags & CSIZE) {
    case CS5: return 5;
    case CS6: return 6;
    case CS7: return 7;
    default: return 8;
    }
}

} // namespace

LineSettings LineSettingsOf(const termios& line)
{
    LineSettings settings;
    // Only the output speed is looked at; a different input speed would go unnoticed.
    const speed_t speed = cfgetospeed(&line);
    for (const auto& [code, baud] : BaudRates)
        if (code == speed)
            settings.BaudRate = baud;
    settings.Parity = ParityOf(line.c_cflag);
    settings.DataBits = DataBitsOf(line.c_cflag);
    settings.StopBits = (line.c_cflag & CSTOPB) ? StopBitCount::Two : StopBitCount::One;
    return settings;
}

LineSettings CurrentLineSettings(const QString& devicePath)
{
    // O_NONBLOCK keeps the open from waiting for a carrier, and O_CLOEXEC keeps the descriptor out
    // of programs started meanwhile.
    const int fd = ::open(QFile::encodeName(devicePath).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    termios line{};
    // The outcome is kept so that the descriptor is closed on success and failure alike.
    const bool read = ::tcgetattr(fd, &line) == 0;
    ::close(fd);
    return read ? LineSettingsOf(line) : LineSettings{};
}

} // namespace devlink
