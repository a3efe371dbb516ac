// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/cli/CliBench.h"

namespace testcli {

// Runs quelvarin-cli as a child process and collects its exit code and output. The variable is set
// in this process and inherited by children, so the bench must exist before Start is called.
CliBench::CliBench()
{
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
}

bool CliBench::Publish(const sim::DeviceOptions& options)
{
    // The old link goes before its device, and before COM6 is published again.
    link_.reset();
    device_ = std::make_unique<sim::Device>(options);
    if (!device_->IsOpen())
        return false;
    link_ = std::make_unique<sim::PortLink>(QStringLiteral("COM6"), device_->SlavePath());
    return link_->Result() == sim::PortLink::Outcome::Published;
}

std::unique_ptr<QProcess> CliBench::Start(const QStringList& arguments) const
{
    auto process = std::make_unique<QProcess>();
    process->start(QStringLiteral(QUELVARIN_CLI), arguments);
    return process;
}

Outcome CliBench::Finish(QProcess& process, int waitMs)
{
    // A crash, a timeout and a failed start all end here as -1.
    if (!process.waitForFinished(waitMs) || process.exitStatus() != QProcess::NormalExit)
        return {-1, process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
    return {process.exitCode(), process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
}

Outcome CliBench::Run(const QStringList& arguments, int waitMs) const
{
    const auto process = Start(arguments);
    return Finish(*process, waitMs);
}

} // namespace testcli
