// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PortWait.h"

#include "link/PortWatch.h"

#include <QEventLoop>
#include <QTimer>

namespace cli {

bool WaitForPort(const QString& portText, int seconds)
{
    devlink::PortWatch watch;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer); // a coarse one may end the wait early
    QObject::connect(&watch, &devlink::PortWatch::PortUsable, &loop, [&loop] { loop.exit(0); });
    QObject::connect(&limit, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
    watch.Watch(portText);
    // Looked at once the watch is set, so a device that came just before is not missed.
    if (devlink::PortLooksUsable(portText))
        return true;
    limit.start(seconds * 1000);
    return loop.exec() == 0;
}

} // namespace cli
