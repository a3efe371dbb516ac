// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/Wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QTimer>

namespace testsupport {

bool WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // Conditions changed by another thread post no event here; the tick looks again for them.
    QTimer tick;
    tick.start(2);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void SettleEvents()
{
    // Two rounds: a zero timer queued first runs only after what was queued before it, and the
    // second round covers what those handlers queued.
    for (int round = 0; round < 2; ++round) {
        bool reached = false;
        QTimer::singleShot(0, [&reached] { reached = true; });
        WaitFor([&reached] { return reached; });
    }
}

} // namespace testsupport
