// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start as the user sees it, with the port prompt answered at once. Prints the
// monotonic times of the main window on screen and of the prompt's answer, and the resident MiB.
#include "bench/window/Probe.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QInputDialog>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quelvarin"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quelvarin"));
    long long answered = 0;
    // Fires in the prompt's own event loop, the first moment it can be answered.
    QTimer::singleShot(0, [&answered] {
        if (auto* prompt = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
            answered = benchprobe::MonotonicNs();
            prompt->accept();
        }
    });
    TForm1 Form1;
    benchprobe::WhenFirstShown(&Form1, [&answered] {
        std::printf("%lld %lld %.1f\n", benchprobe::MonotonicNs(), answered, benchprobe::ResidentMiB());
        std::fflush(stdout);
        QCoreApplication::exit(answered ? 0 : 1);
    });
    Form1.show();
    return QApplication::exec();
}
