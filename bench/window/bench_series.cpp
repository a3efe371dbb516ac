// SPDX-License-Identifier: GPL-3.0-or-later
// CPU per capture of the shown main window during a series against quelvarin-device --fast, with
// the history kept and with keeping off, and resident memory after 100 and after all captures:
// child processes on an Xvfb of our own, taking turns.
#include "bench/window/VirtualDisplay.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const int captures = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 1;
    benchprobe::VirtualDisplay display;
    if (!display.IsUp()) {
        std::fprintf(stderr, "no Xvfb\n");
        return 1;
    }
    QTemporaryDir config; // no port link of the user's is touched
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    // A capture of the series takes about a tenth of a second, most of it the line's quiet time.
    const int timeoutMs = 60000 + captures * 300;

    QList<double> kept, off, ratios;
    for (int round = 0; round < rounds; ++round) {
        double perCapture[2] = {};
        for (const bool keeping : {false, true}) {
            QTemporaryDir data; // the user's history is not touched either
            qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
            qputenv("QUELVARIN_KEEP", keeping ? "1" : "0");
            const benchprobe::ChildOutput run =
                benchprobe::RunChild(display, QStringLiteral("series_probe"), {QString::number(captures)}, timeoutMs);
            if (run.fields.size() < 3)
                return 1;
            perCapture[keeping] = run.fields[0].toDouble() / 1e3;
            const qsizetype files =
                QDir(data.filePath(QStringLiteral("quelvarin/Aufnahmen"))).entryList(QDir::Files).size();
            std::printf("round %d, keeping %s: %.1f us CPU per capture; resident %s kB after 100 captures, %s kB "
                        "after %d; %lld history files\n",
                        round + 1, keeping ? "on " : "off", perCapture[keeping], run.fields[1].constData(),
                        run.fields[2].constData(), captures, static_cast<long long>(files));
        }
        off << perCapture[0];
        kept << perCapture[1];
        ratios << perCapture[1] / perCapture[0];
    }
    std::printf("CPU per capture: median %.1f us keeping, %.1f us not keeping; ratio %.2f over %d rounds\n",
                benchprobe::Median(kept), benchprobe::Median(off), benchprobe::Median(ratios), rounds);
    return 0;
}
