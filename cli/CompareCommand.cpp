// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CompareCommand.h"

#include "capture/CaptureDifference.h"
#include "capture/CaptureHistory.h"
#include "cli/FileErrors.h"
#include "cli/Records.h"

#include <QRegularExpression>

#include <cstdio>
#include <optional>

namespace cli {
namespace {

// Compares two captures channel by channel and prints the sample ranges where they differ, as
// text, CSV or JSON. CaptureNamed turns each argument into a LoadedCapture, from the kept history
// or from a file, so the comparison need not know where a capture came from. The output is
// gathered in one buffer and written at the end, and the exit code tells equal, different and
// trouble apart.
constexpr int Trouble = 2; // as diff and cmp: neither equal nor different

// "@N": the N-th newest capture kept in the history (a file of that name is "./@N").
std::optional<int> KeptNumber(const QString& argument)
{
    // Anchored at both ends and without a leading zero, so '@3' matches while '@0', '@03' and
    // '@3.dat' are taken as file names. Nine digits at most keep the number inside an int, so
    // toInt needs no check.
    static const QRegularExpression kept(QStringLiteral("\\A@([1-9][0-9]{0,8})\\z"));
    const QRegularExpressionMatch match = kept.match(argument);
    return match.hasMatch() ? std::optional<int>(match.captured(1).toInt()) : std::nullopt;
}

// The capture a compare argument names: a kept one, or a file.
std::optional<interchange::LoadedCapture> CaptureNamed(const QString& argument)
{
    if (const auto number = KeptNumber(argument)) {
        const capture::CaptureHistory history(capture::CaptureHistory::DefaultFolder());
        const QList<capture::KeptCapture> kept = history.List();
        // The pattern gives 1 or more, so with this test number - 1 is a valid index: with 2 kept,
        // '@2' reads kept[1] and '@3' ends here.
        if (*number > kept.size()) {
            std::fprintf(stderr, "quelvarin-cli: no capture %s: %lld kept in '%s'\n", qPrintable(argument),
                         static_cast<long long>(kept.size()), qPrintable(history.Folder()));
            return std::nullopt;
        }
        const capture::Recording& taken = kept[*number - 1].Taken;
        return interchange::LoadedCapture{taken.Samples, taken.TriggerPos, taken.RateIndex};
    }
    const interchange::CaptureLoad read = interchange::LoadCaptureFile(argument);
    if (const auto failure = LoadFailureLine(argument, read)) {
        std::fprintf(stderr, "quelvarin-cli: %s\n", qPrintable(*failure));
        return std::nullopt;
    }
    return read.record;
}

QString RangeText(const capture::DifferingRange& range)
{
    // Both ends belong to the range, so 5 to 5 prints as '5' and 5 to 9 as '5-9'.
    return range.First == range.Last ? QString::number(range.First)
                                     : QStringLiteral("%1-%2").arg(range.First).arg(range.Last);
}

} // namespace

int RunCompare(const CompareArguments& arguments)
{
    // Both are loaded before either is checked, so two bad names give two messages in one call.
    const auto first = CaptureNamed(arguments.First);
    const auto second = CaptureNamed(arguments.Second);
    if (!first || !second)
        return Trouble;
    const capture::ChannelDifferences differences =
        capture::CompareCaptures(first->samples, second->samples, arguments.Channels);

    QByteArray out;
    if (arguments.Format == OutputStyle::Text) {
        QString text;
        // A channel without differences gets no line, so equal captures print nothing in this
        // style.
        for (int channel = 0; channel < capture::ChannelCount; ++channel) {
            QStringList ranges;
            for (const capture::DifferingRange& range : differences[std::size_t(channel)])
                ranges << RangeText(range);
            if (!ranges.isEmpty())
                text += QStringLiteral("CH %1: %2\n").arg(channel).arg(ranges.join(u','));
        }
        out = text.toUtf8();
    } else {
        // One record per range, not per channel: a channel with three ranges gives three rows.
        Records records;
        records.Fields = {QStringLiteral("channel"), QStringLiteral("first"), QStringLiteral("last")};
        for (int channel = 0; channel < capture::ChannelCount; ++channel)
            for (const capture::DifferingRange& range : differences[std::size_t(channel)])
                records.Add({channel, range.First, range.Last});
        out = arguments.Format == OutputStyle::Json ? RecordsJson(records) : RecordsCsv(records);
    }
    std::fwrite(out.constData(), 1, std::size_t(out.size()), stdout);
    // Flushed here so that an error in sending the buffered output can still change the exit code.
    if (std::fflush(stdout) != 0)
        return Trouble;
    return capture::SameCaptures(differences) ? 0 : 1;
}

} // namespace cli
