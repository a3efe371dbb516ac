// SPDX-License-Identifier: GPL-3.0-or-later
// Texts every exported file carries: who wrote it (platform::ProgramVersion) and at which rate.
#pragma once

#include <QString>

namespace interchange {

// The rate's list text ("1 µs" … "16 ms", "Test"), or "keine" when no rate is selected.
QString RateLabel(int rateIndex);

} // namespace interchange
