// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/LineTiming.h"

#include <termios.h>

#include <utility>

namespace sim {
namespace {

// Looks the code up in a table because termios speed constants are codes that need not equal the
// baud rate. An unlisted code, B0 included, gives 0, which ByteTimeOfLine turns into its 19200
// baud fallback.
int BaudOf(speed_t speed)
{
    static constexpr std::pair<speed_t, int> Speeds[] = {
        {B50, 50},           {B75, 75},         {B110, 110},         {B134, 134},         {B150, 150},
        {B200, 200},         {B300, 300},       {B600, 600},         {B1200, 1200},       {B1800, 1800},
        {B2400, 2400},       {B4800, 4800},     {B9600, 9600},       {B19200, 19200},     {B38400, 38400},
        {B57600, 57600},     {B115200, 115200}, {B230400, 230400},   {B460800, 460800},   {B500000, 500000},
        {B576000, 576000},   {B921600, 921600}, {B1000000, 1000000}, {B1152000, 1152000}, {B1500000, 1500000},
        {B2000000, 2000000},
    };
    for (const auto& [code, baud] : Speeds) {
        if (code == speed)
            return baud;
    }
    return 0;
}

int DataBitsOf(tcflag_t cflag)
{
    // CSIZE masks out a multi-bit field, so its value is compared whole instead of testing single
    // flags; CS8 takes the default branch.
    switch (cflag & CSIZE) {
    case CS5: return 5;
    case CS6: return 6;
    case CS7: return 7;
    default: return 8;
    }
}

} // namespace

std::chrono::nanoseconds ByteTimeAt(int baudRate)
{
    if (baudRate <= 0)
        baudRate = 19200;
    // Ten bits in nanoseconds, rounded down: 19200 baud gives 520833 ns. The check above keeps the
    // divisor positive.
    return std::chrono::nanoseconds(10'000'000'000LL / baudRate);
}

std::chrono::nanoseconds ByteTimeOfLine(int fd)
{
    termios line{};
    // Fails when fd is not a terminal, for example.
    if (tcgetattr(fd, &line) != 0)
        return ByteTimeAt(19200);
    const int baud = BaudOf(cfgetospeed(&line));
    if (baud == 0)
        return ByteTimeAt(19200);
    // 8N1 adds up to 1 + 8 + 0 + 1 = 10 bits; 7 data bits with parity and two stop bits make 11,
    // which at 9600 baud last 1145833 ns.
    const int bits =
        1 + DataBitsOf(line.c_cflag) + ((line.c_cflag & PARENB) ? 1 : 0) + ((line.c_cflag & CSTOPB) ? 2 : 1);
    return std::chrono::nanoseconds(bits * 1'000'000'000LL / baud);
}

} // namespace sim
