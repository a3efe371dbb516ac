// SPDX-License-Identifier: GPL-3.0-or-later
// Decoder stacks as text in the field's usual syntax, as quelvarin-cli's -P arguments and the window's
// remembered stacks give them: "uart:rx=CH0:baudrate=100000" for one decoder,
// "spi:clk=CH3:mosi=CH4,spiflash" for one stacked on another.
#pragma once

#include "decode/DecoderCatalog.h"
#include "decode/DecoderStack.h"
#include "decode/StackCheck.h"

#include <QString>
#include <QStringList>

#include <variant>

namespace decode {

// One stack per argument, whose bottom decoder reads samples. A key that names one of the decoder's
// channels takes CH0..CH7 (or D0..D7, or 0..7); any other key must name one of its options, and its
// text is read as the field's tools read it (decode::OptionValue) and must be a value the decoder
// can take. The error, if any, is one line naming the argument's fault.
std::variant<DecodeConfig, QString> StacksFromArguments(const QStringList& arguments, const FindFunction& find);

// The stack as one such argument, which StacksFromArguments reads back as the same stack: channels
// as CH0..CH7 (those set to none left out), then the options, each layer's in the order of their ids.
// The syntax has no quoting: an option whose text holds ':' or ',' is left out (its default then holds).
QString StackArgument(const DecoderStack& stack);

} // namespace decode
