// SPDX-License-Identifier: GPL-3.0-or-later
// Process start of the built program to its main window drawn on the X server, the port prompt
// answered with Return and connected to the simulated device, against an empty Qt window of the
// same size: child processes on an Xvfb of our own, taking turns, both seen from the server.
// Also the time from the prompt's answer to the window drawn, the program's memory then, and how
// long its main thread had been on a processor by then, beside the empty window's.
// Usage: bench_startup [rounds] [program]
#include "bench/window/Probe.h"
#include "bench/window/ScreenWatch.h"
#include "bench/window/VirtualDisplay.h"
#include "link/PortDevice.h"
#include "sim/Device.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unistd.h>

namespace {

constexpr QSize MainWindowSize(1398, 425);

struct Start {
    double toDrawnMs = 0;
    double answeredToDrawnMs = 0;
    double residentMiB = 0;
    double mainThreadCpuMs = 0;
};

double ResidentMiB(qint64 pid)
{
    QFile statm(QStringLiteral("/proc/%1/statm").arg(pid));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0)
                             : -1;
}

// The time the process's main thread has run on a processor, as the scheduler counts it.
double MainThreadCpuMs(qint64 pid)
{
    QFile schedstat(QStringLiteral("/proc/%1/task/%1/schedstat").arg(pid));
    if (!schedstat.open(QIODevice::ReadOnly))
        return -1;
    return schedstat.readAll().split(' ').value(0).toDouble() / 1e6;
}

// Starts the program, waits until the server sees it draw its main window, and ends it.
std::optional<Start> TimeStart(const benchprobe::VirtualDisplay& display, benchprobe::ScreenWatch& watch,
                               const QString& program)
{
    QProcess child;
    child.setProcessEnvironment(benchprobe::ChildEnvironment(display));
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const long long started = benchprobe::MonotonicNs();
    child.start(program, {});
    const benchprobe::ScreenWatch::Seen seen = watch.WaitUntilDrawn(MainWindowSize, 60000);
    std::optional<Start> start;
    if (seen.drawnNs != 0) {
        start = Start{static_cast<double>(seen.drawnNs - started) / 1e6,
                      seen.answeredNs ? static_cast<double>(seen.drawnNs - seen.answeredNs) / 1e6 : 0,
                      ResidentMiB(child.processId()), MainThreadCpuMs(child.processId())};
    } else {
        std::fprintf(stderr, "%s: no window drawn\n", qPrintable(program));
    }
    child.kill();
    child.waitForFinished();
    return start;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
    benchprobe::VirtualDisplay display;
    if (!display.IsUp()) {
        std::fprintf(stderr, "no Xvfb\n");
        return 1;
    }
    benchprobe::ScreenWatch watch(display.Name());
    if (!watch.IsUp()) {
        std::fprintf(stderr, "no damage extension on the X server\n");
        return 1;
    }
    QTemporaryDir config; // the program finds the device as COM6 here, and nothing of the user's is touched
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    sim::Device device;
    QDir().mkpath(devlink::PortLinkFolder());
    QFile::link(device.SlavePath(), devlink::PortLinkFolder() + QStringLiteral("/COM6"));

    // Another build of the program may be named, to compare it with the floor in the same way.
    const QString program = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(QUELVARIN_PROGRAM);
    const QString empty = QCoreApplication::applicationDirPath() + QStringLiteral("/floor_empty_window");
    QList<double> ours, floor, ratios, afterPrompt, resident, ourCpu, floorCpu;
    for (int round = 0; round < rounds; ++round) {
        const std::optional<Start> window = TimeStart(display, watch, program);
        const std::optional<Start> emptyWindow = TimeStart(display, watch, empty);
        if (!window || !emptyWindow)
            return 1;
        if (window->answeredToDrawnMs == 0) {
            std::fprintf(stderr, "the prompt was not answered\n");
            return 1;
        }
        ours << window->toDrawnMs;
        floor << emptyWindow->toDrawnMs;
        ratios << window->toDrawnMs / emptyWindow->toDrawnMs;
        afterPrompt << window->answeredToDrawnMs;
        resident << window->residentMiB;
        ourCpu << window->mainThreadCpuMs;
        floorCpu << emptyWindow->mainThreadCpuMs;
        std::printf("round %2d: window %6.1f ms (prompt answered at %6.1f ms), empty window %6.1f ms\n", round + 1,
                    window->toDrawnMs, window->toDrawnMs - window->answeredToDrawnMs, emptyWindow->toDrawnMs);
    }
    std::printf("process start to the main window drawn: median %.1f ms, empty window %.1f ms\n",
                benchprobe::Median(ours), benchprobe::Median(floor));
    std::printf("ratio: median %.2f over %d rounds (target at most 2)\n", benchprobe::Median(ratios), rounds);
    std::printf("prompt answered to the window drawn: median %.1f ms (target under 300)\n",
                benchprobe::Median(afterPrompt));
    std::printf("resident memory with the window drawn: median %.1f MiB (target under 80)\n",
                benchprobe::Median(resident));
    std::printf("main thread on a processor until then: median %.1f ms, empty window %.1f ms\n",
                benchprobe::Median(ourCpu), benchprobe::Median(floorCpu));
    return 0;
}
