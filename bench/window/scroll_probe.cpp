// SPDX-License-Identifier: GPL-3.0-or-later
// Scroll steps in the shown main window over a capture whose every channel changes at every
// sample; prints CPU and wall time per step.
#include "bench/window/Probe.h"
#include "window/PaintBox.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QInputDialog>
#include <QScrollBar>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quelvarin"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quelvarin"));
    const int steps = argc > 1 ? std::atoi(argv[1]) : 1000;
    QTimer::singleShot(0, [] {
        if (auto* prompt = qobject_cast<QInputDialog*>(QApplication::activeModalWidget()))
            prompt->accept();
    });
    TForm1 Form1;
    capture::Recording alternating;
    for (int i = 0; i < capture::SampleCount; ++i)
        alternating.Samples[i] = std::uint8_t(i & 1 ? 0xFF : 0x00);
    Form1.Capture.SetRecording(alternating);
    // A step at the end of the range paints nothing, and the probe would wait for it for ever.
    const int room = Form1.ScrollBar1->maximum() - Form1.ScrollBar1->value() - benchprobe::WarmUpSteps;
    if (steps > room) {
        std::fprintf(stderr, "scroll_probe: at most %d steps fit in the scroll range\n", room);
        return 2;
    }
    benchprobe::ShowAndWait(&Form1);
    // Down moves the scroll bar one sample on; a Qt scroll bar takes no Right.
    benchprobe::RunKeySteps(Form1.ScrollBar1, Form1.PaintBox1, Qt::Key_Down, steps);
    return 0;
}
