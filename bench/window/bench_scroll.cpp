// SPDX-License-Identifier: GPL-3.0-or-later
// CPU per scroll step in the shown main window, over a capture whose every channel changes at
// every sample, against a window that repaints one ready picture per key: both kept alive on an
// Xvfb of our own, timed in batches that take turns.
#include "bench/window/BatchProbe.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Batches before the timed rounds: the first steps after the start pay for what is built once.
constexpr int WarmUpRounds = 2;
// Short batches in many rounds: the two sides meet the machine's changing load within a tenth of
// a second of each other, and the median leaves out the rounds a stranger's burst fell into.
constexpr int DefaultRounds = 61, DefaultSteps = 100;

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : DefaultRounds;
    const int steps = argc > 2 ? std::atoi(argv[2]) : DefaultSteps;
    if (rounds < 1 || steps < 1) {
        std::fprintf(stderr, "usage: bench_scroll [rounds] [steps per batch]\n");
        return 2;
    }
    benchprobe::VirtualDisplay display;
    if (!display.IsUp()) {
        std::fprintf(stderr, "no Xvfb\n");
        return 1;
    }
    display.KeepServerApart();
    QTemporaryDir config; // no port link of the user's is touched
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());

    const QStringList arguments{QString::number(steps)};
    benchprobe::BatchProbe window(display, QStringLiteral("scroll_probe"), arguments);
    benchprobe::BatchProbe picture(display, QStringLiteral("floor_picture_window"), arguments);
    QList<double> ours, floor, ratios, oursServer, floorServer, withServer;
    for (int round = -WarmUpRounds; round < rounds; ++round) {
        // Each side goes first in every other round, so a drift of the machine weighs on both alike.
        const bool windowFirst = round % 2 == 0;
        std::optional<benchprobe::Batch> first = (windowFirst ? window : picture).Run(steps);
        std::optional<benchprobe::Batch> second = (windowFirst ? picture : window).Run(steps);
        if (!first || !second)
            return 1;
        const benchprobe::Batch& w = windowFirst ? *first : *second;
        const benchprobe::Batch& p = windowFirst ? *second : *first;
        if (round < 0)
            continue;
        ours << w.cpuUs;
        floor << p.cpuUs;
        ratios << w.cpuUs / p.cpuUs;
        oursServer << w.serverUs;
        floorServer << p.serverUs;
        withServer << (w.cpuUs + w.serverUs) / (p.cpuUs + p.serverUs);
        std::printf("round %d: window %.1f us CPU per step (%.1f us wall, X server %.1f us), one picture %.1f us "
                    "(%.1f us wall, X server %.1f us), ratio %.2f\n",
                    round + 1, w.cpuUs, w.wallUs, w.serverUs, p.cpuUs, p.wallUs, p.serverUs, ratios.last());
    }
    std::printf("CPU per scroll step: median %.1f us, one-picture window %.1f us; X server %.1f us against %.1f us\n",
                benchprobe::Median(ours), benchprobe::Median(floor), benchprobe::Median(oursServer),
                benchprobe::Median(floorServer));
    // The bound is on the window's own CPU; what the server adds depends on the server.
    std::printf("with the X server's CPU on both sides: median ratio %.2f\n", benchprobe::Median(withServer));
    std::printf("ratio: median %.2f over %d rounds of %d steps, from %.2f to %.2f (target at most 1.6)\n",
                benchprobe::Median(ratios), rounds, steps, *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
    return 0;
}
