// SPDX-License-Identifier: GPL-3.0-or-later
// How long one byte takes on a serial line, from the line's own settings or a given baud rate.
#pragma once

#include <chrono>

namespace sim {

// Start bit, data bits, parity and stop bits of the terminal fd's line at its output speed;
// 8N1 at 19200 baud when the line cannot tell.
std::chrono::nanoseconds ByteTimeOfLine(int fd);

// 10 bits per byte at the given baud rate.
std::chrono::nanoseconds ByteTimeAt(int baudRate);

} // namespace sim
