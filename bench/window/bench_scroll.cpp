// SPDX-License-Identifier: GPL-3.0-or-later
// CPU of all threads per scroll step in the shown main window, over a capture whose every channel
// changes at every sample, against a window that repaints one ready picture per key: child
// processes on an Xvfb of our own, taking turns.
#include "bench/window/VirtualDisplay.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 9;
    const QStringList steps{QStringLiteral("1000")};
    benchprobe::VirtualDisplay display;
    if (!display.IsUp()) {
        std::fprintf(stderr, "no Xvfb\n");
        return 1;
    }
    QTemporaryDir config; // no port link of the user's is touched
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());

    QList<double> ours, floor, ratios;
    for (int round = 0; round < rounds; ++round) {
        const benchprobe::ChildOutput window = benchprobe::RunChild(display, QStringLiteral("scroll_probe"), steps);
        const benchprobe::ChildOutput picture =
            benchprobe::RunChild(display, QStringLiteral("floor_picture_window"), steps);
        if (window.fields.size() < 2 || picture.fields.size() < 2)
            return 1;
        const double oursUs = window.fields[0].toDouble() / 1e3, floorUs = picture.fields[0].toDouble() / 1e3;
        ours << oursUs;
        floor << floorUs;
        ratios << oursUs / floorUs;
        std::printf("round %d: window %.1f us CPU per step (%.1f us wall), one picture %.1f us (%.1f us wall)\n",
                    round + 1, oursUs, window.fields[1].toDouble() / 1e3, floorUs, picture.fields[1].toDouble() / 1e3);
    }
    std::printf("CPU per scroll step: median %.1f us, one-picture window %.1f us\n", benchprobe::Median(ours),
                benchprobe::Median(floor));
    std::printf("ratio: median %.2f over %d rounds (target at most 1.6)\n", benchprobe::Median(ratios), rounds);
    return 0;
}
