// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CaptureCommand.h"

#include "cli/OutputFile.h"
#include "cli/PortFailure.h"
#include "cli/PortWait.h"
#include "link/AcquisitionRun.h"
#include "link/AnswerAssembler.h"
#include "link/LineWatch.h"
#include "link/PortWatch.h"
#include "link/RS232.h"
#include "platform/InterruptNotifier.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <memory>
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
    ProgressLine() : shown_(::isatty(STDERR_FILENO) == 1)
    {
        if (shown_)
            QObject::connect(&timer_, &QTimer::timeout, [this] { Show(); });
    }

    void Follow(const devlink::AcquisitionRun* run, const QString& label)
    {
        run_ = run;
        label_ = label;
        if (!shown_)
            return;
        timer_.start(ProgressIntervalMs);
        Show();
    }

    void End()
    {
        if (!shown_ || !timer_.isActive())
            return;
        timer_.stop();
        Show();
        std::fputc('\n', stderr);
    }

private:
    void Show() const
    {
        std::fprintf(stderr, "\r%sreceived %4d of %d bytes", qPrintable(label_), run_ ? run_->BytesReceived() : 0,
                     devlink::AnswerLength);
        std::fflush(stderr);
    }

    const devlink::AcquisitionRun* run_ = nullptr;
    QString label_;
    QTimer timer_;
    bool shown_;
};

// The captures of one call, made in a row over the open port; each is written as it completes.
class CaptureSeries {
public:
    explicit CaptureSeries(const CaptureArguments& arguments) : arguments_(arguments)
    {
        QObject::connect(&interrupt_, &platform::InterruptNotifier::Interrupted, [this](int signal) {
            Fail(QStringLiteral("interrupted; %1").arg(NotWritten()), platform::InterruptNotifier::ExitCodeFor(signal));
        });
        limit_.setSingleShot(true);
        QObject::connect(&limit_, &QTimer::timeout, [this] {
            Fail(
                QStringLiteral("no complete answer within %1 s; %2").arg(*arguments_.TimeoutSeconds).arg(NotWritten()));
        });
    }

    // The exit code once the series is over.
    int Run()
    {
        if (!Next())
            return exitCode_;
        QCoreApplication::exec();
        return exitCode_;
    }

private:
    QString OutputName() const
    {
        return arguments_.Numbered ? NumberedName(arguments_.Output, number_) : arguments_.Output;
    }

    QString Current() const { return QStringLiteral("capture %1 of %2").arg(number_).arg(arguments_.Repeat); }

    // "nothing written" for a single capture, "capture 3 of 5 not written" in a series.
    QString NotWritten() const
    {
        return arguments_.Repeat > 1 ? Current() + QStringLiteral(" not written") : QStringLiteral("nothing written");
    }

    // For rigs that power the device up with the test: the port may come a little later.
    bool AwaitPort()
    {
        if (!devlink::PortLooksUsable(arguments_.PortText))
            PrintLine(QStringLiteral("waiting for port '%1'").arg(arguments_.PortText));
        if (WaitForPort(arguments_.PortText, *arguments_.WaitForPortSeconds))
            return true;
        Fail(QStringLiteral("port '%1' not usable within %2 s")
                 .arg(arguments_.PortText)
                 .arg(*arguments_.WaitForPortSeconds));
        return false;
    }

    // Checks where the next capture goes, then asks for it; false when the series is over.
    bool Next()
    {
        ++number_;
        if (const auto problem = OutputProblem(OutputName())) {
            Fail(*problem);
            return false;
        }
        if (!watch_) {
            if (arguments_.WaitForPortSeconds && !AwaitPort())
                return false;
            if (link_.OpenPort(arguments_.PortText) != 1) {
                Fail(QStringLiteral("cannot open port '%1': %2")
                         .arg(arguments_.PortText, PortOpenFailure(link_, arguments_.PortText)));
                return false;
            }
            link_.SetPortTimeouts(devlink::RS232::ReadTimeoutConstant);
            watch_ = std::make_unique<devlink::LineWatch>(link_, nullptr);
            QObject::connect(watch_.get(), &devlink::LineWatch::LineLost,
                             [this] { Fail(QStringLiteral("the line to the device was lost; %1").arg(NotWritten())); });
        }
        run_ = std::make_unique<devlink::AcquisitionRun>(link_, nullptr);
        QObject::connect(run_.get(), &devlink::AcquisitionRun::Finished,
                         [this](std::int32_t triggerPos, const capture::SampleArray& samples, int missingBytes) {
                             Take(triggerPos, samples, missingBytes);
                         });
        progress_.Follow(run_.get(), arguments_.Repeat > 1 ? QStringLiteral("%1: ").arg(Current()) : QString());
        if (arguments_.TimeoutSeconds)
            limit_.start(*arguments_.TimeoutSeconds * 1000);
        // An earlier answer may still be arriving (another process stopped while it came, or the
        // capture before this one): the line must be quiet for a read time-out first.
        run_->Begin(static_cast<std::uint8_t>(arguments_.RateIndex), arguments_.Mask, true);
        return true;
    }

    void Take(std::int32_t triggerPos, const capture::SampleArray& samples, int missingBytes)
    {
        limit_.stop();
        progress_.End();
        const bool incomplete = missingBytes > 0;
        if (incomplete && !arguments_.Partial) {
            Fail(QStringLiteral("incomplete answer: %1 of %2 bytes missing; %3")
                     .arg(missingBytes)
                     .arg(devlink::AnswerLength)
                     .arg(NotWritten()));
            return;
        }
        const CaptureData data{samples, triggerPos, arguments_.RateIndex};
        if (const auto error = WriteCaptureFile(OutputName(), arguments_.Format, data)) {
            Fail(*error);
            return;
        }
        if (incomplete) {
            Fail(QStringLiteral("incomplete answer: %1 of %2 bytes missing (written as 255)")
                     .arg(missingBytes)
                     .arg(devlink::AnswerLength));
            return;
        }
        if (number_ == arguments_.Repeat) {
            End(0);
            return;
        }
        // Not from inside the run's own signal: the next capture replaces it.
        QTimer::singleShot(0, [this] { Next(); });
    }

    void Fail(const QString& line, int exitCode = 1)
    {
        limit_.stop();
        progress_.End();
        PrintLine(line);
        End(exitCode);
    }

    void End(int exitCode)
    {
        if (run_)
            run_->Abandon();
        exitCode_ = exitCode;
        QCoreApplication::exit(exitCode);
    }

    const CaptureArguments& arguments_;
    platform::InterruptNotifier interrupt_{SIGINT, SIGTERM};
    QTimer limit_;
    ProgressLine progress_;
    devlink::RS232 link_;
    std::unique_ptr<devlink::LineWatch> watch_;
    std::unique_ptr<devlink::AcquisitionRun> run_;
    int number_ = 0;
    int exitCode_ = 1;
};

} // namespace

int RunCapture(const CaptureArguments& arguments)
{
    CaptureSeries series(arguments);
    return series.Run();
}

} // namespace cli
