// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/interchange/ToolRun.h"

#include <QDebug>
#include <QProcess>

#include <algorithm>

namespace testsupport {

// Runs external programs for the tests and supplies the capture they feed in. RunTool passes on
// standard output only after a normal exit with code 0, and otherwise logs standard error.
// UartText can then turn such output from hex into text. EdgesOnEveryChannel builds samples meant
// to toggle all eight bits, and EveryChannelChanges checks that they do.
std::optional<QByteArray> RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning().noquote() << program << arguments.join(u' ') << "failed:" << process.readAllStandardError();
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

capture::SampleArray EdgesOnEveryChannel()
{
    capture::SampleArray samples{};
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        state = state * 1103515245u + 12345u;
        const auto noise = static_cast<std::uint8_t>(state >> 24);
        // Bit 0 ignores the noise: it is low for samples 0 to 6, high for 7 to 13, and so on.
        samples[i] = static_cast<std::uint8_t>((i / 7) % 2 ? noise | 0x01 : noise & 0xFE);
    }
    return samples;
}

bool EveryChannelChanges(const capture::SampleArray& samples)
{
    for (int channel = 0; channel < 8; ++channel) {
        const auto edge = std::adjacent_find(samples.begin(), samples.end(),
                                             [channel](auto a, auto b) { return ((a ^ b) >> channel) & 1; });
        if (edge == samples.end())
            return false;
    }
    return true;
}

QByteArray UartText(const QByteArray& annotations)
{
    QByteArray text;
    for (const QByteArray& line : annotations.split('\n')) {
        // Only what follows the last colon is hex, so "uart-1: 47" gives the byte 0x47.
        const qsizetype colon = line.lastIndexOf(':');
        if (colon >= 0)
            text += QByteArray::fromHex(line.mid(colon + 1).trimmed());
    }
    return text;
}

} // namespace testsupport
