// SPDX-License-Identifier: GPL-3.0-or-later
// The -P arguments of quelvarin-cli decode, in the field's usual syntax: "uart:rx=CH0:baudrate=100000"
// for one decoder, "spi:clk=CH3:mosi=CH4,spiflash" for one stacked on another.
#pragma once

#include "decode/DecoderCatalog.h"
#include "decode/DecoderStack.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <variant>

namespace cli {

using FindDecoderFunction = std::function<const decode::DecoderInfo*(const QString& id)>;

// One stack per argument, whose bottom decoder reads samples. A key that names one of the decoder's
// channels takes CH0..CH7 (or D0..D7, or 0..7); any other key must name one of its options, and its
// text is read as the field's tools read it (decode::OptionValue) and must be a value the decoder
// can take. The error, if any, is one line naming the argument's fault.
std::variant<decode::DecodeConfig, QString> StacksFromArguments(const QStringList& arguments,
                                                                const FindDecoderFunction& find);

} // namespace cli
