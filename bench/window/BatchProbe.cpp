// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/window/BatchProbe.h"

#include <QCoreApplication>

#include <cstdio>

namespace benchprobe {

namespace {
// Applies to each single wait for more output, not to a whole batch.
constexpr int ReplyTimeoutMs = 120000;
}

BatchProbe::BatchProbe(const VirtualDisplay& display, const QString& program, const QStringList& arguments)
    : display_(display), program_(program)
{
    process_.setProcessEnvironment(ChildEnvironment(display));
    // Errors pass straight to the parent's stderr, while stdout stays a pipe for ReadLine.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QCoreApplication::applicationDirPath() + QStringLiteral("/") + program, arguments);
}

BatchProbe::~BatchProbe()
{
    process_.closeWriteChannel(); // the probe ends at the end of its input
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished();
    }
}

// Gives an empty array when the probe stays silent too long or has ended. Run then fails, as that
// is neither "go" nor two fields.
QByteArray BatchProbe::ReadLine()
{
    while (!process_.canReadLine())
        if (!process_.waitForReadyRead(ReplyTimeoutMs))
            return {};
    return process_.readLine().trimmed();
}

// steps must equal the count the probe was started with, since it only divides the server's time
// here: 3,000,000 ns over 100 steps give 30 µs.
std::optional<Batch> BatchProbe::Run(int steps)
{
    process_.write("\n");
    if (ReadLine() != "go") {
        std::fprintf(stderr, "%s failed\n", qPrintable(program_));
        return std::nullopt;
    }
    // Read after "go", so the warm-up steps do not count.
    const long long server0 = display_.ServerCpuNs();
    const QList<QByteArray> fields = ReadLine().split(' ');
    const long long server = display_.ServerCpuNs() - server0;
    if (fields.size() < 2)
        return std::nullopt;
    return Batch{fields[0].toDouble() / 1e3, fields[1].toDouble() / 1e3, double(server) / steps / 1e3};
}

} // namespace benchprobe
