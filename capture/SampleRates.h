// SPDX-License-Identifier: GPL-3.0-or-later
// The sample-rate list: its texts, and the time per sample used by the read-outs.
#pragma once

#include <QString>
#include <QStringList>

namespace capture {

inline constexpr int SampleRateCount = 15;
inline constexpr int TestRateIndex = 14;

// List texts in order, index 0 ("1 µs") to 14 ("Test").
QStringList SampleRateTexts();

// The list text of one index; empty for no selection (-1) and any index outside the list.
QString SampleRateText(int rateIndex);

// The list selection for a rate index as stored or sent: one beyond the list selects none (-1).
int RateSelection(int rateIndex);

// Microseconds per sample for a list index; "Test", no selection (-1) and any
// index outside the list count 1.
int MicrosPerSample(int rateIndex);

} // namespace capture
