// SPDX-License-Identifier: GPL-3.0-or-later
// Quelvarin: desktop front end of an 8-channel logic analyser on a serial port.
#include "platform/InterruptNotifier.h"
#include "window/Application.h"
#include "window/StartAhead.h"
#include "window/Unit1.h"

#include <QApplication>

#include <csignal>

int main(int argc, char* argv[])
{
    window::BeginBeforeApplication();
    QApplication application(argc, argv);
    window::SetUpApplication();
    window::BeginWithApplication();
    QGuiApplication::setDesktopFileName(QStringLiteral(QUELVARIN_DESKTOP_ID));
    // A logout, kill, a closed terminal or Ctrl+C ends the program as its close button does, so the
    // captures still waiting for the disk are kept and the settings written. Ending every event
    // loop also ends an open dialog's, and the port prompt before the window is shown.
    platform::InterruptNotifier ending{SIGINT, SIGTERM, SIGHUP};
    TForm1* shown = nullptr;
    QObject::connect(
        &ending, &platform::InterruptNotifier::Interrupted, &application,
        [&shown] {
            if (shown)
                shown->close();
            QApplication::exit();
        },
        Qt::SingleShotConnection);
    TForm1 Form1;
    int exitCode = 0;
    if (!platform::InterruptNotifier::ReceivedSignal()) {
        Form1.show();
        shown = &Form1;
        exitCode = QApplication::exec();
        shown = nullptr; // a signal while the window is taken down only ends the loops again
    }
    const int signal = platform::InterruptNotifier::ReceivedSignal();
    return signal ? platform::InterruptNotifier::ExitCodeFor(signal) : exitCode;
}
