// SPDX-License-Identifier: GPL-3.0-or-later
// A series in the shown main window against quelvarin-device --fast: prints CPU of all threads per
// capture, and resident memory after the 100th and the last capture.
#include "bench/window/Probe.h"
#include "link/PortDevice.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QInputDialog>
#include <QProcess>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>

namespace {

// Drives the real main window through a repeated sampling run and measures it from inside the same
// process. The simulated device has to be up and its port link in place before the window is
// built, and the prompt's answer has to be queued before that too. From then on a handler on the
// capture's change signal counts captures, takes the readings at fixed counts and ends the series.
// One line with three numbers goes to standard output, and only if the full count was reached.
long ResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // An empty line within the file still holds its line break, so only the end of the file stops
    // the loop.
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quelvarin"));
    const int captures = argc > 1 ? std::atoi(argv[1]) : 1000;
    constexpr int WarmUp = 10;
    constexpr int Early = 100;
    // The early and the last memory reading must fall on different captures, and the divisor below
    // must stay above zero.
    if (captures <= Early) {
        std::fprintf(stderr, "series_probe: more than %d captures, please\n", Early);
        return 2;
    }

    QProcess device;
    device.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    device.start(QStringLiteral(QUELVARIN_DEVICE),
                 {QStringLiteral("--fast"), QStringLiteral("--vary"), QStringLiteral("--quiet")});
    const QString link = devlink::PortLinkFolder() + QStringLiteral("/COM6");
    // The wait serves as a pause of up to 20 ms between looks and lets QProcess notice that the
    // device has ended.
    while (!QFile::exists(link) && device.state() != QProcess::NotRunning)
        device.waitForReadyRead(20);
    if (!QFile::exists(link))
        return 1;

    // Queued before the window exists, because a modal prompt during its construction would block
    // the lines after it.
    QTimer::singleShot(0, [] {
        if (auto* prompt = qobject_cast<QInputDialog*>(QApplication::activeModalWidget()))
            prompt->accept();
    });
    TForm1 Form1;
    benchprobe::ShowAndWait(&Form1);
    int taken = 0;
    long long cpuStart = 0, cpuEnd = 0;
    long earlyKb = 0, lastKb = 0;
    QObject::connect(&Form1.Capture, &capture::ShownCapture::Changed, [&](capture::ShownCapture::Changes what) {
        // Changes that leave the samples alone are not captures and must not be counted.
        if (!(what & capture::ShownCapture::Change::Samples))
            return;
        ++taken;
        if (taken == WarmUp)
            cpuStart = benchprobe::ProcessCpuNs();
        if (taken == Early)
            earlyKb = ResidentKb();
        if (taken == captures) {
            // The CPU time is read before the memory, so reading the status file is not charged to
            // the captures.
            cpuEnd = benchprobe::ProcessCpuNs();
            lastKb = ResidentKb();
            Form1.Wiederholen->setChecked(false);
        }
    });
    Form1.Wiederholen->setChecked(true);
    Form1.Startsampling->click();
    // Sleeps until events arrive, so the waiting itself adds next to no CPU time to the figure.
    while (Form1.SeriesInProgress() || Form1.RunInProgress())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    device.terminate();
    device.waitForFinished();
    if (taken < captures)
        return 1;
    // The clock starts at the 10th capture, so 1000 captures are divided by 990.
    std::printf("%lld %ld %ld\n", (cpuEnd - cpuStart) / (captures - WarmUp), earlyKb, lastKb);
    return 0;
}
