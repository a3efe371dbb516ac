// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/DeviceProgram.h"

#include "tests/support/Wait.h"

namespace testsupport {

// Runs the device as a child process, gathers its output while the constructor waits for the
// announcement, and ends it in the destructor or through Kill().
DeviceProgram::DeviceProgram(const QStringList& arguments)
{
    process_.setProcessChannelMode(QProcess::MergedChannels);
    // Output can arrive in pieces, so it is joined before the announcement is searched for.
    QObject::connect(&process_, &QProcess::readyRead, [this] { output_ += process_.readAll(); });
    process_.start(QStringLiteral(QUELVARIN_DEVICE), arguments);
    // The program says so once its link is in place.
    published_ =
        WaitFor([this] { return output_.contains("Ctrl+C ends.") || process_.state() == QProcess::NotRunning; },
                10000) &&
        output_.contains("Ctrl+C ends.");
    if (!published_)
        qWarning("device did not publish itself: %s", output_.constData());
}

DeviceProgram::~DeviceProgram()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    // A process that ignores the polite request for five seconds is killed.
    if (!process_.waitForFinished(5000))
        process_.kill();
    process_.waitForFinished(5000);
}

bool DeviceProgram::Kill()
{
    process_.kill();
    // waitForFinished() returns false for a process that has already ended, hence the state check
    // first.
    return process_.state() == QProcess::NotRunning || process_.waitForFinished(5000);
}

} // namespace testsupport
