// SPDX-License-Identifier: GPL-3.0-or-later
// Process start to the main window on screen, prompt answered and connected to the simulated
// device, against an empty Qt window of the same size: child processes on an Xvfb of our own,
// taking turns. Also the time from the prompt's answer to the window on screen, and memory.
#include "bench/window/VirtualDisplay.h"
#include "link/PortDevice.h"
#include "sim/Device.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
    benchprobe::VirtualDisplay display;
    if (!display.IsUp()) {
        std::fprintf(stderr, "no Xvfb\n");
        return 1;
    }
    QTemporaryDir config; // the children find the device as COM6 here, and nothing of the user's is touched
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    sim::Device device;
    QDir().mkpath(devlink::PortLinkFolder());
    QFile::link(device.SlavePath(), devlink::PortLinkFolder() + QStringLiteral("/COM6"));

    QList<double> ours, floor, ratios, afterPrompt, resident;
    for (int round = 0; round < rounds; ++round) {
        const benchprobe::ChildOutput window = benchprobe::RunChild(display, QStringLiteral("startup_probe"));
        const benchprobe::ChildOutput empty = benchprobe::RunChild(display, QStringLiteral("floor_empty_window"));
        if (window.fields.size() < 3 || empty.fields.isEmpty())
            return 1;
        const double oursMs = static_cast<double>(window.fields[0].toLongLong() - window.startedNs) / 1e6;
        const double floorMs = static_cast<double>(empty.fields[0].toLongLong() - empty.startedNs) / 1e6;
        ours << oursMs;
        floor << floorMs;
        ratios << oursMs / floorMs;
        afterPrompt << static_cast<double>(window.fields[0].toLongLong() - window.fields[1].toLongLong()) / 1e6;
        resident << window.fields[2].toDouble();
        std::printf("round %2d: window %6.1f ms, empty window %6.1f ms\n", round + 1, oursMs, floorMs);
    }
    std::printf("process start to the main window on screen: median %.1f ms, empty window %.1f ms\n",
                benchprobe::Median(ours), benchprobe::Median(floor));
    std::printf("ratio: median %.2f over %d rounds (target at most 2)\n", benchprobe::Median(ratios), rounds);
    std::printf("prompt answered to the window on screen: median %.1f ms (target under 300)\n",
                benchprobe::Median(afterPrompt));
    std::printf("resident memory on screen: median %.1f MiB (target under 80)\n", benchprobe::Median(resident));
    return 0;
}
