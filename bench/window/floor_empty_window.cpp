// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up floor: an empty Qt window of the main window's size. Prints the monotonic time at
// which it is on screen, then ends.
#include "bench/window/Probe.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(1398, 425);
    benchprobe::WhenFirstShown(&window, [] {
        std::printf("%lld\n", benchprobe::MonotonicNs());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    window.show();
    return QApplication::exec();
}
