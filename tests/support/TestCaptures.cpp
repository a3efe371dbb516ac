// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TestCaptures.h"

#include "tests/support/PromptAnswer.h"

#include <QMessageBox>

#include <ctime>

namespace testsupport {

// Helpers that prepare a device's fixed answer, read the CPU clock and note a message box's text.
sim::DeviceOptions Fixed(const capture::SampleArray& samples, std::uint16_t triggerWord)
{
    sim::DeviceOptions options;
    options.Samples = samples;
    options.TriggerWord = triggerWord;
    return options;
}

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    // 1 s and 500000000 ns give 1.5.
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

std::shared_ptr<QString> CaptureNextMessage()
{
    // The box is handled later, from the event loop, so the string is shared with the handler and
    // stays empty until then.
    auto text = std::make_shared<QString>();
    OnNextModal([text](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            *text = box->text();
            box->accept();
        }
    });
    return text;
}

} // namespace testsupport
