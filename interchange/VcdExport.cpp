// SPDX-License-Identifier: GPL-3.0-or-later
#include "interchange/VcdExport.h"

#include "capture/SampleRates.h"
#include "interchange/ExportTexts.h"
#include "platform/Version.h"

namespace interchange {
namespace {

// Wire identifiers: one printable character each, '!' for CH0 up to '(' for CH7.
char WireId(int channel)
{
    return static_cast<char>('!' + channel);
}

void AppendWire(QByteArray& out, std::uint8_t sample, int channel)
{
    out += ((sample >> channel) & 1) ? '1' : '0';
    out += WireId(channel);
    out += '\n';
}

void AppendTime(QByteArray& out, qint64 time)
{
    out += '#';
    out += QByteArray::number(time);
    out += '\n';
}

} // namespace

// Finds the largest power of ten that divides the microseconds per sample, so each sample time is
// a whole number of ticks. At 50 us, 10 divides and 100 does not, which gives "10 us" and 5 steps
// per sample. The time must be positive, since 0 would pass every division test.
VcdTimescale VcdTimescaleFor(int rateIndex)
{
    const int micros = capture::MicrosPerSample(rateIndex);
    int step = 1;
    while (micros % (step * 10) == 0)
        step *= 10;
    const QString text = step >= 1000 ? QStringLiteral("%1 ms").arg(step / 1000) : QStringLiteral("%1 us").arg(step);
    return {text, micros / step};
}

QByteArray WriteVcd(const capture::SampleArray& samples, std::int32_t triggerPos, int rateIndex, const QDateTime& date)
{
    const VcdTimescale scale = VcdTimescaleFor(rateIndex);
    QByteArray out;
    out.reserve(64 * 1024);
    out += "$date\n\t" + date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8() + "\n$end\n";
    out += QByteArray("$version\n\t") + platform::ProgramVersion + "\n$end\n";
    // ReadVcd recovers the rate and the trigger position from this section, so its text has to
    // stay readable for ReadCaptureNote.
    out += "$comment\n\t" + SessionComment(triggerPos, rateIndex).toUtf8() + "\n$end\n";
    out += "$timescale " + scale.text.toUtf8() + " $end\n";
    out += "$scope module Quelvarin $end\n";
    for (int channel = 0; channel < capture::ChannelCount; ++channel)
        out += "$var wire 1 " + QByteArray(1, WireId(channel)) + " CH" + QByteArray::number(channel) + " $end\n";
    out += "$upscope $end\n$enddefinitions $end\n";

    AppendTime(out, 0);
    // All eight wires get a starting level here, because the loop below writes differences only.
    out += "$dumpvars\n";
    for (int channel = 0; channel < capture::ChannelCount; ++channel)
        AppendWire(out, samples[0], channel);
    out += "$end\n";

    for (std::size_t i = 1; i < samples.size(); ++i) {
        // A set bit marks a wire that differs from the sample before: 0x05 after 0x04 gives 0x01,
        // so only CH0 is written, as "1!".
        const std::uint8_t changed = samples[i] ^ samples[i - 1];
        if (changed == 0)
            continue;
        AppendTime(out, static_cast<qint64>(i) * scale.stepsPerSample);
        for (int channel = 0; channel < capture::ChannelCount; ++channel)
            if ((changed >> channel) & 1)
                AppendWire(out, samples[i], channel);
    }
    // Without this time, unchanged samples at the end would be lost to a reader. For 2000 samples
    // of 5 steps it is #10000.
    AppendTime(out, static_cast<qint64>(samples.size()) * scale.stepsPerSample);
    return out;
}

} // namespace interchange
