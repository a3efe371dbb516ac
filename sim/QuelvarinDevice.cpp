// SPDX-License-Identifier: GPL-3.0-or-later
// quelvarin-device: the simulated acquisition device as a program, for trying Quelvarin without
// hardware. It serves requests until Ctrl+C or SIGTERM and then takes its port link away.
#include "capture/SampleRates.h"
#include "link/DeviceAnswer.h"
#include "link/PortText.h"
#include "sim/Device.h"
#include "sim/DeviceCommandLine.h"
#include "sim/PortLink.h"

#include <QCoreApplication>

#include <signal.h>

#include <cstdio>

namespace {

QString RateText(std::uint8_t rateIndex)
{
    const QString text = capture::SampleRateText(rateIndex);
    return text.isEmpty() ? QStringLiteral("none") : text;
}

void PrintRequest(const sim::RequestSeen& seen)
{
    const sim::Request& request = seen.Asked;
    const std::uint16_t word = seen.TriggerWord;
    // The special word is tested first, so only words that stand for a trigger are converted to a
    // sample position.
    const QString trigger = word == sim::NoTriggerWord
                                ? QStringLiteral("mask never matched, trigger word 0")
                                : QStringLiteral("trigger at sample %1").arg(devlink::TriggerPosOfWord(word));
    // The mask is printed as eight binary digits with leading zeros, so 5 shows as 00000101 and
    // the leftmost digit is channel 7.
    std::printf("request: rate %u (%s), mask %s: %s\n", unsigned(request.RateIndex),
                qPrintable(RateText(request.RateIndex)),
                qPrintable(QStringLiteral("%1").arg(request.Mask, 8, 2, QLatin1Char('0'))), qPrintable(trigger));
    // Standard output is usually buffered in blocks when it goes to a pipe or a file; flushing
    // shows each request as it happens.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    // Blocked before any thread starts, so only sigtimedwait below sees them.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&endSignals, signal);
    // Threads started later inherit this mask. Without it the default action of these signals
    // would end the process at once, and the PortLink destructor would not run to remove the link.
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quelvarin-device"));
    const sim::DeviceCommand command = sim::ParseDeviceCommand(QCoreApplication::arguments());

    // Declared before the link, so it is destroyed after it: the published name disappears while
    // the pseudo-terminal behind it still exists.
    sim::Device device(command.Options);
    if (!device.IsOpen()) {
        std::fprintf(stderr, "quelvarin-device: cannot open a pseudo-terminal\n");
        return 1;
    }
    // Has to stay a named object in main, since the link exists only as long as this object does.
    const sim::PortLink link(command.PortName, device.SlavePath());
    if (link.Result() != sim::PortLink::Outcome::Published) {
        std::fprintf(stderr, "quelvarin-device: %s\n", qPrintable(link.Message()));
        return 1;
    }
    // Set only once the link is published, so a run that fails earlier prints nothing but its
    // error.
    if (!command.Quiet)
        device.OnRequest(PrintRequest);

    if (link.ReplacedLeftover())
        std::printf("replaced the leftover link of an earlier run\n");
    const QString portName = command.PortName.toUpper();
    const QString settings = QLatin1Char(':') + devlink::DefaultLineSettings;
    std::printf("%s -> %s (link %s)\nport text: %s or %s\n%s\nCtrl+C ends.\n", qPrintable(portName),
                qPrintable(device.SlavePath()), qPrintable(link.LinkPath()), qPrintable(portName + settings),
                qPrintable(device.SlavePath() + settings), qPrintable(sim::DescribeOptions(command.Options)));
    std::fflush(stdout);

    // A wait of 200 ms. sigtimedwait returns -1 on a timeout, so the loop goes round and checks
    // again whether the device is still open; a longer wait would delay noticing a closed line.
    const timespec poll{0, 200'000'000};
    int signal = -1;
    while (signal < 0 && device.IsOpen())
        signal = sigtimedwait(&endSignals, nullptr, &poll);
    // The second text has no conversion, so the extra argument is ignored when no signal came.
    std::printf(signal > 0 ? "ended by signal %d, link removed\n" : "line closed, link removed\n", signal);
    // Returning from main, rather than calling exit(), runs the destructors of link and device.
    return 0;
}
