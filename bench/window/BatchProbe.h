// SPDX-License-Identifier: GPL-3.0-or-later
// A probe process kept alive under the benchmark's display and asked for one batch of timed
// steps at a time, so that two windows can take turns in close succession.
#pragma once

#include "bench/window/VirtualDisplay.h"

#include <QProcess>

#include <optional>

namespace benchprobe {

struct Batch {
    double cpuUs = 0;    // the probe's own CPU, all threads, per step
    double wallUs = 0;   // per step
    double serverUs = 0; // the X server's CPU per step, over the same steps
};

class BatchProbe {
public:
    BatchProbe(const VirtualDisplay& display, const QString& program, const QStringList& arguments);
    ~BatchProbe();

    // One batch as ServeKeySteps takes it; nothing when the probe failed.
    std::optional<Batch> Run(int steps);

private:
    QByteArray ReadLine();

    const VirtualDisplay& display_;
    QProcess process_;
    QString program_;
};

} // namespace benchprobe
