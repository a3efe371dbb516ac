// SPDX-License-Identifier: GPL-3.0-or-later
// The --rate argument: one of the sample-rate list's texts, typed as the list shows it or in ASCII.
#pragma once

#include <QString>

#include <optional>

namespace cli {

// The list index for "1 µs", "1us", "1 us", "16ms", "Test" (any case); nothing for other texts.
std::optional<int> RateIndexForArgument(const QString& text);

} // namespace cli
