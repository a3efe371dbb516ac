// SPDX-License-Identifier: GPL-3.0-or-later
// Captures and measurements shared by the acquisition tests.
#pragma once

#include "capture/CaptureState.h"
#include "sim/DeviceOptions.h"
#include "tests/support/Captures.h"

#include <QString>

#include <memory>

namespace testsupport {

// A device that answers with these samples and this trigger word.
sim::DeviceOptions Fixed(const capture::SampleArray& samples, std::uint16_t triggerWord);

// CPU time of the whole process so far, every thread counted.
double ProcessCpuSeconds();

// Filled with the text of the next message box, which is then closed.
std::shared_ptr<QString> CaptureNextMessage();

} // namespace testsupport
