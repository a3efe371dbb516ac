// SPDX-License-Identifier: GPL-3.0-or-later
// The decoder process's work once the library is started: requests in, answers out (the messages
// of DecoderProtocol.h), the newest request run, each run held to its bounds.
#pragma once

#include "decode/DecoderProtocol.h"

#include <cstdint>

namespace decode {

struct ServiceLimits {
    int runs = 200;                        // well before the library's miscounting can tell
    std::int64_t growthBytes = 64LL << 20; // resident memory past the first run's start
};

// Serves until the input ends or the limits are reached (the last answer says it retires); a run
// past a bound is answered and the process ends at once, since its decoder may never return.
// Returns the process's exit code.
int ServeDecoders(int input, int output, const ServiceLimits& limits);

// The whole message, or false when the other side has gone.
bool WriteMessage(int fd, const Message& message);

} // namespace decode
