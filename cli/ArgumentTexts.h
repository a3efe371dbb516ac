// SPDX-License-Identifier: GPL-3.0-or-later
// The small texts quelvarin-cli takes from its arguments besides rates and port texts: output
// styles, format names, channel lists and numbered output names.
#pragma once

#include "interchange/StoreFormat.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace cli {

enum class OutputStyle { Text, Csv, Json };

// "text", "csv" or "json".
std::optional<OutputStyle> OutputStyleFor(const QString& text);

// "dat", "vcd", "sr" or "csv" (any case): the store format of that extension.
std::optional<interchange::StoreFormat> StoreFormatNamed(const QString& text);

// "0,2-5": a bit per channel named; numbers 0..7, ranges low to high, no blanks, none empty.
std::optional<std::uint8_t> ChannelsFromText(const QString& text);

// Whether a name holds exactly one number field, "%d" or "%03d" (a width of 1..9 digits, a leading
// 0 for zeros), besides "%%" for a percent sign and no other "%".
bool IsNumberedName(const QString& pattern);
// The name for number n: the field filled in, "%%" made "%". Only for a numbered name.
QString NumberedName(const QString& pattern, int n);

} // namespace cli
