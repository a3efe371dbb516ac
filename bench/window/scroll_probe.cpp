// SPDX-License-Identifier: GPL-3.0-or-later
// Scroll steps in the shown main window over a capture whose every channel changes at every
// sample, in batches that go on where the last one ended; prints CPU and wall time per step of each batch.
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
    const int first = Form1.ScrollBar1->value();
    const int room = Form1.ScrollBar1->maximum() - first - benchprobe::WarmUpSteps;
    if (steps > room) {
        std::fprintf(stderr, "scroll_probe: at most %d steps fit in the scroll range\n", room);
        return 2;
    }
    Form1.move(0, 0); // above the floor's window, apart from it
    benchprobe::ShowAndWait(&Form1);
    // Down moves the scroll bar one sample on; a Qt scroll bar takes no Right. A batch goes on
    // where the last one ended, so no read-out text comes back from the fields' store of painted
    // texts because it was shown a batch before; only where the range would run out it starts over.
    benchprobe::ServeKeySteps(Form1.ScrollBar1, Form1.PaintBox1, Qt::Key_Down, steps, [&Form1, first, steps] {
        if (Form1.ScrollBar1->maximum() - Form1.ScrollBar1->value() < benchprobe::WarmUpSteps + steps)
            Form1.ScrollBar1->setValue(first);
    });
    return 0;
}
