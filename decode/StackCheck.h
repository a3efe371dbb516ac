// SPDX-License-Identifier: GPL-3.0-or-later
// What is checked before a stack runs, without the decoder library: decoders, channels and option
// values against the catalog, so that a decoder is never handed what it cannot take.
#pragma once

#include "decode/DecodeResult.h"
#include "decode/DecoderCatalog.h"
#include "decode/DecoderStack.h"

#include <QVariant>

#include <functional>
#include <optional>

namespace decode {

using FindFunction = std::function<const DecoderInfo*(const QString& id)>;

// The value in the type of the option's default. A text is read as the field's tools read it:
// integers in C notation (0x hexadecimal, a leading 0 octal, a sign), numbers with a point; the whole
// text must be the number. Nothing when it is no value of that type, or lies outside the list of
// allowed values (compared as numbers where they are numbers).
std::optional<QVariant> OptionValue(const OptionInfo& option, const QVariant& given);

// Values of the right type that a decoder still cannot take: a rate of zero or below, a word size
// outside 1 ... 64 (the decoder would gather a word for ever).
enum class Range { Fits, NotPositive, WordSize };
inline constexpr int MaxWordBits = 64;
Range ValueRange(const OptionInfo& option, const QVariant& value);

// The stack's first fault, in the window's words, at the layer it concerns: a decoder that is not
// installed, a bottom decoder that does not read samples, a missing channel, an unknown option, a
// value the option cannot take, a decoder that cannot read the one below it.
std::optional<DecodeError> CheckStack(int stackIndex, const DecoderStack& stack,
                                      const FindFunction& find = FindDecoder);

} // namespace decode
