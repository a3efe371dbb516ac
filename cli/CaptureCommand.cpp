// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CaptureCommand.h"

#include "cli/InterruptNotifier.h"
#include "cli/OutputFile.h"
#include "link/AcquisitionRun.h"
#include "link/AnswerAssembler.h"
#include "link/LineWatch.h"
#include "link/RS232.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace cli {
namespace {

constexpr int ProgressIntervalMs = 100;

void PrintLine(const QString& line)
{
    std::fprintf(stderr, "quelvarin-cli: %s\n", qPrintable(line));
}

// The progress line is rewritten in place, so it is only for a terminal.
class ProgressLine {
public:
    explicit ProgressLine(const devlink::AcquisitionRun& run) : run_(run), shown_(::isatty(STDERR_FILENO) == 1)
    {
        if (!shown_)
            return;
        QObject::connect(&timer_, &QTimer::timeout, [this] { Show(); });
        timer_.start(ProgressIntervalMs);
        Show();
    }

    void End()
    {
        if (!shown_)
            return;
        timer_.stop();
        Show();
        std::fputc('\n', stderr);
        shown_ = false;
    }

private:
    void Show() const
    {
        std::fprintf(stderr, "\rreceived %4d of %d bytes", run_.BytesReceived(), devlink::AnswerLength);
        std::fflush(stderr);
    }

    const devlink::AcquisitionRun& run_;
    QTimer timer_;
    bool shown_;
};

} // namespace

int RunCapture(const CaptureArguments& arguments)
{
    const OutputFormat format = *OutputFormatFor(arguments.Output);
    devlink::RS232 link;
    if (link.OpenPort(arguments.PortText) != 1) {
        PrintLine(QStringLiteral("cannot open port '%1': %2").arg(arguments.PortText, link.OpenFailure()));
        return 1;
    }
    link.SetPortTimeouts(devlink::RS232::ReadTimeoutConstant);

    devlink::AcquisitionRun run(link, nullptr);
    devlink::LineWatch watch(link, nullptr);
    InterruptNotifier interrupt;
    QTimer limit;
    limit.setSingleShot(true);
    ProgressLine progress(run);

    int exitCode = 1;
    const auto fail = [&](const QString& line) {
        run.Abandon();
        progress.End();
        PrintLine(line);
        QCoreApplication::exit(1);
    };
    QObject::connect(&run, &devlink::AcquisitionRun::Finished,
                     [&](std::int32_t triggerPos, const capture::SampleArray& samples, int missingBytes) {
                         progress.End();
                         const CaptureData data{samples, triggerPos, arguments.RateIndex};
                         if (const auto error = WriteCaptureFile(arguments.Output, format, data)) {
                             PrintLine(*error);
                         } else if (missingBytes > 0) {
                             PrintLine(QStringLiteral("incomplete answer: %1 of %2 bytes missing (written as 255)")
                                           .arg(missingBytes)
                                           .arg(devlink::AnswerLength));
                         } else {
                             exitCode = 0;
                         }
                         QCoreApplication::exit(exitCode);
                     });
    QObject::connect(&watch, &devlink::LineWatch::LineLost,
                     [&] { fail(QStringLiteral("the line to the device was lost; nothing written")); });
    QObject::connect(&interrupt, &InterruptNotifier::Interrupted,
                     [&] { fail(QStringLiteral("interrupted; nothing written")); });
    QObject::connect(&limit, &QTimer::timeout, [&] {
        fail(QStringLiteral("no complete answer within %1 s; nothing written").arg(*arguments.TimeoutSeconds));
    });

    if (arguments.TimeoutSeconds)
        limit.start(*arguments.TimeoutSeconds * 1000);
    // An earlier process may have been stopped while its answer was arriving: the line must be
    // quiet for a read time-out before the request goes out.
    run.Begin(static_cast<std::uint8_t>(arguments.RateIndex), arguments.Mask, true);
    QCoreApplication::exec();
    return exitCode;
}

} // namespace cli
