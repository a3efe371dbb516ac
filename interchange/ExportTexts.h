// SPDX-License-Identifier: GPL-3.0-or-later
// Texts every exported file carries: who wrote it (platform::ProgramVersion) and at which rate.
#pragma once

#include <QString>

#include <cstdint>

namespace interchange {

// The rate's list text ("1 µs" … "16 ms", "Test"), or "keine" when no rate is selected.
QString RateLabel(int rateIndex);

// "Trigger 25, Abtastrate 10 µs": the note a VCD and a session carry for reading them back.
QString SessionComment(std::int32_t triggerPos, int rateIndex);

} // namespace interchange
