// SPDX-License-Identifier: GPL-3.0-or-later
// Data annotations in the radix the user chose: the hex value a decoder writes at the end of its
// texts ("A5", "Data write: 3C") shown as decimal, binary or ASCII instead.
#pragma once

#include "decode/DecodeResult.h"

#include <QString>
#include <QStringList>

namespace decode {

// The radixes in the order the window offers them, and their German names.
QStringList RadixNames();

// A decoder with an option "format" shows its values as that option says; the window leaves it be.
bool HasOwnFormat(const QString& decoder);

// The text with a trailing hex value (the whole text, or after a space) in radix; others unchanged.
QString InRadix(const QString& text, Radix radix);

// The result with the data annotations of every layer in the radix its setup asks for.
DecodeResult InRadixes(DecodeResult result, const DecodeConfig& config);

} // namespace decode
