// SPDX-License-Identifier: GPL-3.0-or-later
// What the user asked to decode: stacks of decoders, each with its channels and options.
#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <map>
#include <vector>

namespace decode {

inline constexpr int NoChannel = -1;

// How the window shows data annotations of a decoder that has no format option of its own.
enum class Radix : std::uint8_t { Hex, Decimal, Binary, Ascii };

struct DecoderSetup {
    QString id;
    std::map<QString, int> channels;     // decoder channel id -> CH 0..7; absent or NoChannel: none
    std::map<QString, QVariant> options; // absent: the decoder's default
    Radix shownAs = Radix::Hex;          // the window's alone: the decoder never sees it

    friend bool operator==(const DecoderSetup&, const DecoderSetup&) = default;
};

// layers[0] reads the samples; each further layer reads what the one below it writes.
struct DecoderStack {
    std::vector<DecoderSetup> layers;

    friend bool operator==(const DecoderStack&, const DecoderStack&) = default;
};

using DecodeConfig = std::vector<DecoderStack>;

} // namespace decode
