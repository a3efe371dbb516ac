// SPDX-License-Identifier: GPL-3.0-or-later
// Captures of the simulated device and the decoder stacks that read them, shared by the decoding tests.
#pragma once

#include "capture/CaptureState.h"
#include "decode/DecodeRun.h"
#include "decode/DecoderStack.h"
#include "sim/Patterns.h"
#include "tests/decode/Reference.h"

#include <map>
#include <vector>

namespace testdecode {

inline constexpr int Rate1us = 0;
inline constexpr int Rate16ms = 13;

// The device's capture of the pattern with mask 00000000.
capture::SampleArray Capture(sim::Pattern pattern, int rateIndex = Rate1us);

decode::DecoderStack Single(const QString& id, std::map<QString, int> channels,
                            std::map<QString, QVariant> options = {});
// CH 0 at 100000 baud, ASCII, unless other options are given.
decode::DecoderStack Uart(std::map<QString, QVariant> options = {{QStringLiteral("baudrate"), 100000},
                                                                 {QStringLiteral("format"), QStringLiteral("ascii")}});
decode::DecoderStack Spi(); // the demo mix's clock CH 3, data CH 4 on MOSI, select CH 5 active low
decode::DecoderStack I2c(); // the I2C pattern's SCL and SDA

// The annotations of one class, as sigrok-cli prints them: range and first text.
std::vector<ReferenceAnnotation> OfClass(const decode::DecodeResult& result, const QString& classId);
QString Joined(const std::vector<ReferenceAnnotation>& annotations, QStringView separator = {});

} // namespace testdecode
